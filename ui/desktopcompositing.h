#ifndef DESKTOPCOMPOSITING_H
#define DESKTOPCOMPOSITING_H

// Whether the desktop blends translucent windows with what lies beneath them. An X11 desktop
// does only while a compositing manager runs; Windows, Wayland and macOS always do, and the
// remaining platforms (framebuffer, offscreen) could not give a window a shape anyway.
bool desktopComposesWindows();

#endif // DESKTOPCOMPOSITING_H
