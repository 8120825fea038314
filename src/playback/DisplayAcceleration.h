#pragma once

// Whether the display can draw with a graphics processor, told from the display alone so that
// finding out loads no OpenGL driver.
namespace DisplayAcceleration {

// True where OpenGL could only be emulated on the processor: Mesa told to render in software, or
// an X server that offers no direct rendering (neither DRI3 nor DRI2) on a machine without an
// NVIDIA device. Emulated OpenGL starts slower and draws slower than Qt Quick's own software
// renderer, for the views and for video alike. Needs the application object.
bool openGlIsSoftwareOnly();

} // namespace DisplayAcceleration
