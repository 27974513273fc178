// goal_summary RESULTS.json...: reads the JSON results of the benchmark programs
// (--benchmark_out) and prints each performance goal with what was measured beside it.
// Exits with 1 when a benchmark behind a goal failed or did not run; a missed goal is reported,
// not an error.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr double ApplyEntries = 100000;

// A benchmark's results by its name without the run options ("/iterations:3", "/manual_time").
class TResults
{
public:
    void Read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return;
        }
        static const QRegularExpression options(
            QStringLiteral("/(iterations:\\d+|repeats:\\d+|manual_time|real_time)"));
        const QJsonArray benchmarks
            = QJsonDocument::fromJson(file.readAll()).object().value(u"benchmarks").toArray();
        for (const QJsonValue &value : benchmarks) {
            const QJsonObject benchmark = value.toObject();
            FResults.insert(benchmark.value(u"name").toString().remove(options), benchmark);
        }
    }

    // A counter, or "real_time" or "cpu_time" in seconds; none when the benchmark failed or did
    // not run.
    std::optional<double> Value(const QString &name, const QString &field)
    {
        const auto found = FResults.constFind(name);
        if (found == FResults.constEnd()) {
            Fail(name, QStringLiteral("did not run"));
            return std::nullopt;
        }
        if (found->value(u"error_occurred").toBool()) {
            Fail(name, found->value(u"error_message").toString());
            return std::nullopt;
        }
        if (field != u"real_time" && field != u"cpu_time")
            return found->value(field).toDouble();
        static const QMap<QString, double> perSecond{{QStringLiteral("ns"), 1e9},
                                                     {QStringLiteral("us"), 1e6},
                                                     {QStringLiteral("ms"), 1e3},
                                                     {QStringLiteral("s"), 1}};
        return found->value(field).toDouble()
            / perSecond.value(found->value(u"time_unit").toString(), 1e9);
    }

    bool Ran(const QString &name) const { return FResults.contains(name); }
    bool Failed() const { return FFailed; }

private:
    void Fail(const QString &name, const QString &why)
    {
        std::printf("  !! %s: %s\n", qPrintable(name), qPrintable(why));
        FFailed = true;
    }

    QMap<QString, QJsonObject> FResults;
    bool FFailed = false;
};

QString number(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

// 100000 as "100,000".
QString count(int value)
{
    return QLocale(QLocale::English).toString(value);
}

// One line of the summary; met: none for a value shown for information.
void row(const QString &measure, const QString &measured, const QString &goal,
         std::optional<bool> met)
{
    const char *verdict = !met ? "" : *met ? "met" : "MISSED";
    std::printf("%-48s %-58s %-26s %s\n", qPrintable(measure), qPrintable(measured),
                qPrintable(goal), verdict);
}

void notMeasured(const QString &measure, const QString &goal)
{
    row(measure, QStringLiteral("(not measured)"), goal, std::nullopt);
}

void startupRows(TResults &results)
{
    for (const QString &platform : {QStringLiteral("x"), QStringLiteral("offscreen")}) {
        const QString name = QStringLiteral("BM_Startup/demo/") + platform;
        const QString measure = QStringLiteral("Start-up, demo, %1, vs empty window").arg(platform);
        const QString goal = QStringLiteral("<= 1.5x wall and CPU");
        if (platform == u"x" && !results.Ran(name)) {
            row(measure, QStringLiteral("(no X display)"), goal, std::nullopt);
            continue;
        }
        const auto wall = results.Value(name, QStringLiteral("wall_ratio"));
        const auto cpu = results.Value(name, QStringLiteral("cpu_ratio"));
        if (!wall || !cpu) {
            notMeasured(measure, goal);
            continue;
        }
        row(measure, QStringLiteral("%1x wall, %2x CPU").arg(number(*wall), number(*cpu)), goal,
            *wall <= 1.5 && *cpu <= 1.5);
    }
    for (const int entries : {10000, 100000}) {
        const QString name = QStringLiteral("BM_Startup/%1/offscreen").arg(entries);
        const QString measure
            = QStringLiteral("Start-up, %1 entries, offscreen").arg(count(entries));
        const QString goal = entries == 100000 ? QStringLiteral("CPU < 0.5 s") : QString();
        const auto wall = results.Value(name, QStringLiteral("wall_ratio"));
        const auto cpu = results.Value(name, QStringLiteral("window_cpu_s"));
        if (!wall || !cpu) {
            notMeasured(measure, goal);
            continue;
        }
        row(measure,
            QStringLiteral("%1x empty window (wall), CPU %2 s").arg(number(*wall, 1), number(*cpu)),
            goal, entries == 100000 ? std::optional<bool>(*cpu < 0.5) : std::nullopt);
    }
}

void memoryRows(TResults &results)
{
    const struct
    {
        QString Measure, Name, Counter;
        double Goal;
    } rows[] = {
        {QStringLiteral("Peak memory, window, 100,000 entries"),
         QStringLiteral("BM_Startup/100000/offscreen"), QStringLiteral("window_peak_MiB"), 100},
        {QStringLiteral("Peak memory, sceneryctl list, 100,000 entries"),
         QStringLiteral("BM_CtlRead/list"), QStringLiteral("peak_MiB"), 60},
        {QStringLiteral("Peak memory, sceneryctl check, 100,000 entries"),
         QStringLiteral("BM_CtlRead/check"), QStringLiteral("peak_MiB"), 60},
    };
    for (const auto &r : rows) {
        const QString goal = QStringLiteral("<= %1 MiB").arg(r.Goal);
        if (const auto peak = results.Value(r.Name, r.Counter))
            row(r.Measure, QStringLiteral("%1 MiB").arg(number(*peak, 0)), goal, *peak <= r.Goal);
        else
            notMeasured(r.Measure, goal);
    }
}

// Ten times the entries, on CPU time, which other users of the machine disturb less than wall
// time: in a fresh process the start-up CPU less the empty window's (the cost of starting Qt and
// showing a window is no loading); in one process the widget's load.
void scalingRows(TResults &results)
{
    const QString goal = QStringLiteral("<= 11x");
    const QString fresh = QStringLiteral("Loading 10x entries, fresh process, CPU - empty");
    const auto large = results.Value(QStringLiteral("BM_Startup/100000/offscreen"),
                                     QStringLiteral("window_cpu_s"));
    const auto largeEmpty = results.Value(QStringLiteral("BM_Startup/100000/offscreen"),
                                          QStringLiteral("empty_cpu_s"));
    const auto small = results.Value(QStringLiteral("BM_Startup/10000/offscreen"),
                                     QStringLiteral("window_cpu_s"));
    const auto smallEmpty = results.Value(QStringLiteral("BM_Startup/10000/offscreen"),
                                          QStringLiteral("empty_cpu_s"));
    if (large && largeEmpty && small && smallEmpty && *small > *smallEmpty) {
        const double ratio = (*large - *largeEmpty) / (*small - *smallEmpty);
        row(fresh, QStringLiteral("%1x (100,000 vs 10,000)").arg(number(ratio, 1)), goal,
            ratio <= 11);
    } else {
        notMeasured(fresh, goal);
    }
    const QString same = QStringLiteral("Loading 10x entries, same process, widget CPU");
    const QString tenfold = QStringLiteral("BM_ReloadTenfold");
    const auto ratio = results.Value(tenfold, QStringLiteral("ratio"));
    const auto smallMs = results.Value(tenfold, QStringLiteral("small_ms"));
    const auto largeMs = results.Value(tenfold, QStringLiteral("large_ms"));
    if (ratio && smallMs && largeMs && *ratio > 0) {
        row(same,
            QStringLiteral("%1x (%2 vs %3 ms, medians of turns)")
                .arg(number(*ratio, 1), number(*largeMs, 0), number(*smallMs, 1)),
            goal, *ratio <= 11);
    } else {
        notMeasured(same, goal);
    }
}

void clickRows(TResults &results)
{
    for (const int members : {10000, 100000}) {
        const QString measure
            = QStringLiteral("First click on a group of %1 members").arg(count(members));
        const QString goal = members == 100000 ? QStringLiteral("< 50 ms") : QString();
        const auto time = results.Value(QStringLiteral("BM_FirstClickOnLargeGroup/%1").arg(members),
                                        QStringLiteral("real_time"));
        if (!time) {
            notMeasured(measure, goal);
            continue;
        }
        row(measure, QStringLiteral("%1 ms").arg(number(*time * 1000, 1)), goal,
            members == 100000 ? std::optional<bool>(*time < 0.05) : std::nullopt);
    }
}

// Linear in K + N: the time per name or entry, t / (K + N), is about the same at both K; a cost
// of K x N shows as 7.5x, one of K squared as more. The ratio is taken on CPU time, which other
// users of the machine disturb less than wall time.
void applyRows(TResults &results)
{
    const QString measure = QStringLiteral("sceneryctl apply, K names of 100,000 entries");
    const QString goal = QStringLiteral("linear in K+N: <= 2x");
    const QString few = QStringLiteral("BM_CtlApply/1000"),
                  many = QStringLiteral("BM_CtlApply/8000");
    const auto fewWall = results.Value(few, QStringLiteral("wall_s"));
    const auto manyWall = results.Value(many, QStringLiteral("wall_s"));
    const auto fewCpu = results.Value(few, QStringLiteral("cpu_s"));
    const auto manyCpu = results.Value(many, QStringLiteral("cpu_s"));
    if (!fewWall || !manyWall || !fewCpu || !manyCpu) {
        notMeasured(measure, goal);
        return;
    }
    const double ratio = (*manyCpu / (8000 + ApplyEntries)) / (*fewCpu / (1000 + ApplyEntries));
    row(measure,
        QStringLiteral("K=1,000: %1 s = %2 ms/name; K=8,000: %3 s = %4 ms/name")
            .arg(number(*fewWall, 1), number(*fewWall, 2), number(*manyWall, 1),
                 number(*manyWall / 8, 2)),
        QString(), std::nullopt);
    row(QStringLiteral("  CPU/(K+N), K=8,000 vs K=1,000"), QStringLiteral("%1x").arg(number(ratio)),
        goal, ratio <= 2);
}

void idleRows(TResults &results)
{
    // On X when there was one, else offscreen.
    const QString platform = results.Ran(QStringLiteral("BM_IdleCpu/x"))
        ? QStringLiteral("x")
        : QStringLiteral("offscreen");
    const QString name = QStringLiteral("BM_IdleCpu/") + platform;
    const QString measure = QStringLiteral("Idle CPU, status line scrolling, %1").arg(platform);
    const QString goal = QStringLiteral("<= 2x, every round < 2 %");
    const auto ratio = results.Value(name, QStringLiteral("ratio"));
    const auto timerRatio = results.Value(name, QStringLiteral("timer_ratio"));
    const auto median = results.Value(name, QStringLiteral("window_pct"));
    const auto largest = results.Value(name, QStringLiteral("window_max_pct"));
    if (!ratio || !timerRatio || !median || !largest) {
        notMeasured(measure, goal);
        return;
    }
    // The goal's yardstick is the empty window with a timer as often; whether it repaints the
    // strip or only ticks, the window must stay within twice of it.
    row(measure,
        QStringLiteral("median %1 % = %2x strip, %3x timer-only, max %4 %")
            .arg(number(*median), number(*ratio, 1), number(*timerRatio, 1), number(*largest)),
        goal, *ratio <= 2 && *timerRatio <= 2 && *largest < 2);
    // What any window with a 10 ms timer reaches on this machine: one that repaints a single
    // pixel on every tick against the bare timer (and the program against it), and the bare
    // timer's largest round.
    const auto pixel = results.Value(name, QStringLiteral("pixel_pct"));
    const auto pixelTimer = results.Value(name, QStringLiteral("pixel_timer_ratio"));
    const auto windowPixel = results.Value(name, QStringLiteral("pixel_ratio"));
    const auto timerLargest = results.Value(name, QStringLiteral("timer_max_pct"));
    if (!pixel || !pixelTimer || !windowPixel || !timerLargest)
        return;
    row(QStringLiteral("  floor: 1 pixel repainted per tick"),
        QStringLiteral("%1 % = %2x timer-only; window %3x; timer max %4 %")
            .arg(number(*pixel), number(*pixelTimer, 1), number(*windowPixel, 1),
                 number(*timerLargest)),
        QString(), std::nullopt);
}

} // namespace

int main(int argc, char **argv)
{
    TResults results;
    for (int i = 1; i < argc; ++i)
        results.Read(QString::fromLocal8Bit(argv[i]));
    std::printf("\nPerformance goals (medians; ratios against the yardstick run the same way)\n");
    row(QStringLiteral("Measure"), QStringLiteral("Measured"), QStringLiteral("Goal"),
        std::nullopt);
    startupRows(results);
    memoryRows(results);
    scalingRows(results);
    clickRows(results);
    applyRows(results);
    idleRows(results);
    return results.Failed() ? 1 : 0;
}
