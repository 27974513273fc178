// The yardstick of start-up and idle CPU: an empty Qt Widgets window of the configurator's size,
// built with the same flags, ended by the same probe after its first paint. With "--idle SECONDS"
// a 10 ms timer repaints a strip of the status line's size on every tick, the least any window
// with a scrolling status line does. Two more modes bound what any window with a 10 ms timer
// can reach: with "--timer-only" the timer ticks and nothing is repainted; with "--one-pixel"
// every tick repaints one pixel at the status line's place at once, as the status line repaints
// its strip, the least a window that shows motion on every tick does. That window reaches the
// display as the program does (the other modes as Qt does by default, like the empty window the
// goals were set against): over X11, Qt's shared memory costs a round trip on every repaint.
#include "bench/firstpaintprobe.h"
#include "platform/displayconnection.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <optional>

int main(int argc, char **argv)
{
    const auto given = [argc, argv](const char *option) {
        return std::any_of(argv + 1, argv + argc, [option](const char *argument) {
            return std::strcmp(argument, option) == 0;
        });
    };
    const bool timerOnly = given("--timer-only");
    const bool onePixel = given("--one-pixel");
    std::optional<TDisplayConnectionSetup> display;
    if (onePixel)
        display.emplace();
    QApplication app(argc, argv);
    if (display)
        display->Done();
    const double idleSeconds = TFirstPaintProbe::IdleSecondsFromArguments(argc, argv);
    TFirstPaintProbe probe(QStringLiteral("EmptyWindow"), idleSeconds);
    QWidget window;
    window.setObjectName(QStringLiteral("EmptyWindow"));
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(633, 455);
    QTimer tick;
    if (idleSeconds > 0) {
        QObject::connect(&tick, &QTimer::timeout, &window, [&window, timerOnly, onePixel] {
            if (onePixel)
                window.repaint(8, 389, 1, 1);
            else if (!timerOnly)
                window.update(8, 389, 617, 33);
        });
        tick.start(10);
    }
    window.show();
    return QApplication::exec();
}
