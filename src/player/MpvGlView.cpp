/*
 * Draws mpv's video into a Qt Quick framebuffer object through libmpv's OpenGL render API. The
 * view holds the controller and its core. The renderer picks the core up in synchronize(), creates
 * one mpv render context for it and draws with that context in render(). News travels back through
 * three notifiers owned by the view: a new frame asks for a repaint, and context creation or
 * failure is passed on to the controller. Until a controller has supplied a core, the renderer
 * does nothing.
 */
#include "MpvGlView.h"

#include "MpvCore.h"
#include "VideoPlaybackComponent.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <mpv/render_gl.h>

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

class MpvGlRenderer : public QQuickFramebufferObject::Renderer {
public:
    ~MpvGlRenderer() override {
        // The callback is removed before the context is freed, so mpv can't call into the notifier
        // during teardown. _core and _update are released after this body, so both outlive the
        // context.
        if (_context) {
            mpv_render_context_set_update_callback(_context, nullptr, nullptr);
            mpv_render_context_free(_context);
        }
    }

    void synchronize(QQuickFramebufferObject* item) override {
        // Creation is tried once per renderer: after a success or a failure, later passes leave
        // here.
        if (_context || _failed)
            return;
        auto* view = static_cast<MpvGlView*>(item);
        _core = view->core();
        if (!_core)
            return;
        _update = view->updateNotifier();
        mpv_opengl_init_params glInit{&procAddress, nullptr};
        // mpv_render_param carries a plain void*, so the literal is copied into a writable array.
        char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        const int status = mpv_render_context_create(&_context, _core->handle(), params);
        if (status < 0) {
            _context = nullptr;
            _failed = true;
            // The text is stored before notifying because the failure callback reads it from the
            // view.
            view->setFailure(QStringLiteral("The OpenGL video renderer could not start: ") +
                             QString::fromUtf8(mpv_error_string(status)));
            view->failedNotifier()->notify();
            return;
        }
        // mpv gets a raw pointer here; the shared _update keeps the notifier alive behind it.
        mpv_render_context_set_update_callback(_context, &QueuedNotifier::forward, _update.get());
        view->createdNotifier()->notify();
    }

    void render() override {
        if (!_context)
            return;
        QOpenGLFramebufferObject* target = framebufferObject();
        mpv_opengl_fbo fbo{static_cast<int>(target->handle()), target->width(), target->height(),
                           0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(_context, params);
    }

private:
    std::shared_ptr<MpvCore> _core;
    std::shared_ptr<QueuedNotifier> _update;
    mpv_render_context* _context = nullptr;
    bool _failed = false;
};

} // namespace

MpvGlView::MpvGlView(QQuickItem* parent) : QQuickFramebufferObject(parent) {
    _updateNotifier = std::make_shared<QueuedNotifier>(this, [this] { update(); });
    _createdNotifier = std::make_shared<QueuedNotifier>(this, [this] {
        if (_controller)
            _controller->openGlContextCreated();
    });
    _failedNotifier = std::make_shared<QueuedNotifier>(this, [this] {
        if (_controller)
            _controller->openGlContextFailed(_failure);
    });
}

MpvGlView::~MpvGlView() {
    // The renderer shares a notifier and can outlive the view, while the callbacks capture `this`,
    // so they are cleared first.
    _updateNotifier->clear();
    _createdNotifier->clear();
    _failedNotifier->clear();
}

void MpvGlView::setController(VideoPlaybackComponent* controller) {
    if (_controller == controller)
        return;
    _controller = controller;
    if (controller && !_core) {
        // One view renders for one engine: the renderer keeps this core until it is freed.
        controller->attachOpenGlView();
        _core = controller->core();
        // Asks for another pass, in which synchronize() finds the core.
        update();
    }
    emit controllerChanged();
}

QQuickFramebufferObject::Renderer* MpvGlView::createRenderer() const {
    return new MpvGlRenderer;
}
