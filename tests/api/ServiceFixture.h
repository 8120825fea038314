#pragma once

#include "PreferencesStore.h"
#include "support/TempHome.h"
#include "support/fake_service/FakeMediaService.h"

// A temporary home whose service addresses all point at a fresh fake media service.
struct ServiceFixture {
    TempHome home;
    FakeMediaService service;

    // False when the server could not listen.
    bool start() {
        if (!service.listen())
            return false;
        service.useForAllServices();
        return true;
    }

    static void storeCredentials(const QString& email, const QString& key) {
        PreferencesStore::instance().setString(QStringLiteral("email"), email);
        PreferencesStore::instance().setString(QStringLiteral("key"), key);
    }
};
