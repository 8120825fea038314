/*
 * Draws mpv's picture into a Qt Quick framebuffer object. setController() takes the core on the UI
 * thread; the renderer picks it up in synchronize(), while the UI thread is held, and builds the
 * mpv render context there, then render() draws into Qt's framebuffer. News goes back through
 * three notifiers that queue onto the view's thread: a new frame asks for another update(), a
 * created context lets the controller load its file, and a failure reaches it as text left in the
 * view.
 */
#include "MpvGlView.h"

#include "MpvCore.h"
#include "MpvLibrary.h"
#include "VideoPlaybackComponent.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <mpv/render_gl.h>
#include <vector>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

// mpv looks up its OpenGL functions here; the lookup needs a current context and yields null
// without one.
void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(QByteArray(name))) : nullptr;
}

// The window system's display, which lets mpv use the matching hardware decoding interop.
// Qt 6.4 offers a native interface for X11 only; elsewhere mpv runs without one.
void addDisplay(std::vector<mpv_render_param>& params) {
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        params.push_back({MPV_RENDER_PARAM_X11_DISPLAY, x11->display()});
#else
    Q_UNUSED(params);
#endif
}

class MpvGlRenderer : public QQuickFramebufferObject::Renderer {
public:
    // Updates are switched off before the context is freed. The members go after this body, so
    // this renderer's hold on the core and the notifier lasts longer than the render context that
    // uses them.
    ~MpvGlRenderer() override {
        if (_context) {
            libmpv().renderContextSetUpdateCallback(_context, nullptr, nullptr);
            libmpv().renderContextFree(_context);
        }
    }

    void synchronize(QQuickFramebufferObject* item) override {
        auto* view = static_cast<MpvGlView*>(item);
        // The UI thread waits here, so the view can be written.
        if (!_renderError.isEmpty()) {
            // render() runs beside the UI thread, so it leaves its error text for this step; the
            // exchange empties it, and one failure is reported once.
            view->setFailure(std::exchange(_renderError, QString()));
            view->failedNotifier()->notify();
        }
        // A failed start is final for this renderer: the context is not tried again.
        if (_context || _failed)
            return;
        _core = view->core();
        if (!_core)
            return;
        _update = view->updateNotifier();
        mpv_opengl_init_params glInit{&procAddress, nullptr};
        char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
        std::vector<mpv_render_param> params{{MPV_RENDER_PARAM_API_TYPE, apiType},
                                             {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit}};
        addDisplay(params);
        // mpv reads the parameters up to this closing entry, so the display has to be added before
        // it.
        params.push_back({MPV_RENDER_PARAM_INVALID, nullptr});
        const int status = libmpv().renderContextCreate(&_context, _core->handle(), params.data());
        if (status < 0) {
            _context = nullptr;
            _failed = true;
            view->setFailure(QStringLiteral("The OpenGL video renderer could not start: ") +
                             QString::fromUtf8(libmpv().errorString(status)));
            view->failedNotifier()->notify();
            return;
        }
        libmpv().renderContextSetUpdateCallback(_context, &QueuedNotifier::forward, _update.get());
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
        const int status = libmpv().renderContextRender(_context, params);
        if (status < 0)
            _renderError = QStringLiteral("The video frame could not be drawn: ") +
                           QString::fromUtf8(libmpv().errorString(status));
    }

private:
    std::shared_ptr<MpvCore> _core;
    std::shared_ptr<QueuedNotifier> _update;
    mpv_render_context* _context = nullptr;
    bool _failed = false;
    QString _renderError;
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

// The renderer can outlive the view on the render thread and shares these notifiers; once cleared
// they queue nothing more to it.
MpvGlView::~MpvGlView() {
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
        // Null when the engine failed to start; synchronize() then builds no context.
        _core = controller->core();
        update();
    }
    emit controllerChanged();
}

QQuickFramebufferObject::Renderer* MpvGlView::createRenderer() const {
    return new MpvGlRenderer;
}
