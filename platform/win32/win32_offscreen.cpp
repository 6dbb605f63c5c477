// Stand-alone offscreen OpenGL contexts for drawing tests (headless.h): a
// hidden window of its own with a WGL context.
#include <windows.h>

#include <GL/gl.h>

#include "platform/headless/headless.h"
#include "platform/win32/win32_display.h"

namespace platform {

// Filled in the order window, dc, context. A constructor that gives up leaves the later ones null,
// which the destructor and Ok rely on.
struct OffscreenGL::Impl {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

namespace {

const wchar_t kClass[] = L"GlimmazeOffscreenGL";

bool RegisterOffscreenClass()
{
    // A class name can be registered only once per process, so success is remembered; after a
    // failure the next object tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        registered = RegisterClassW(&wc) != 0;
    }
    return registered;
}

}  // namespace

OffscreenGL::OffscreenGL(int width, int height, const char* title) : m_impl(new Impl)
{
    if (!RegisterOffscreenClass()) {
        m_error = "RegisterClassW failed";
        return;
    }
    // Without WS_VISIBLE the window stays hidden. The narrow class name must spell the same as
    // kClass, under which it was registered.
    m_impl->window = CreateWindowExA(0, "GlimmazeOffscreenGL", title ? title : "", WS_POPUP, 0, 0, width, height,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_impl->window) {
        m_error = "CreateWindowExA failed";
        return;
    }
    m_impl->dc = GetDC(m_impl->window);
    // WGL creates a context only for a device context whose pixel format is set.
    if (win32::SetGLFormat(m_impl->dc))
        m_impl->context = wglCreateContext(m_impl->dc);
    if (!m_impl->context) {
        m_error = "no WGL context";
        return;
    }
    MakeCurrent();
}

OffscreenGL::~OffscreenGL()
{
    if (m_impl->context) {
        // Only this object's own context is unbound; another one current on the thread stays
        // current.
        if (wglGetCurrentContext() == m_impl->context)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_impl->context);
    }
    if (m_impl->window) {
        ReleaseDC(m_impl->window, m_impl->dc);
        DestroyWindow(m_impl->window);
    }
    delete m_impl;
}

// Tells that a context was created, not that it is current.
bool OffscreenGL::Ok() const { return m_impl->context != nullptr; }

bool OffscreenGL::MakeCurrent()
{
    return m_impl->context && wglMakeCurrent(m_impl->dc, m_impl->context);
}

}  // namespace platform
