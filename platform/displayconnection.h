#pragma once

// How the program's windows reach an X11 display. Qt hands a window's pixels to the X server in
// shared memory and, before it paints into pixels the server may still be reading, waits for
// the server: a round trip and two thread wake-ups on each of the status line's hundred steps a
// second, which cost more than sending its small strip over the connection. So the program sends
// them over the connection. Made before the application object, which opens the connection;
// Done() after it, so that programs started later (a browser for a link) get the environment as
// the user set it. Nothing changes where the user chose already, and on other systems.
class TDisplayConnectionSetup
{
public:
    TDisplayConnectionSetup();
    TDisplayConnectionSetup(const TDisplayConnectionSetup &) = delete;
    TDisplayConnectionSetup &operator=(const TDisplayConnectionSetup &) = delete;

    void Done();

private:
    bool FSet = false;
};
