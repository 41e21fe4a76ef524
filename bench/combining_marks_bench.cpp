// Times CopyToRecordField on a letter followed by many pairs of combining marks (U+0301 U+0316)
// beside Qt's normalization of the same whole text, whose time grows with the square of its
// length: the field's cost must stay that of the stretch it keeps.
#include "text/Exception.h"
#include "text/RecordText.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LetterAndMarks(int pairs) {
    return ("a" + QString::fromUtf8("\u0301\u0316").repeated(pairs)).toStdString();
}

void CopyToRecordFieldOfMarks(benchmark::State& state) {
    const std::string text = LetterAndMarks(static_cast<int>(state.range(0)));
    char field[recordFieldSize];
    for (auto _ : state) {
        try {
            CopyToRecordField(field, text); // refused: "á" has no byte
        } catch (const EConvertError& e) {
            benchmark::DoNotOptimize(e.Message.data());
        }
    }
}
BENCHMARK(CopyToRecordFieldOfMarks)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);

// The whole text normalized, as the field was filled before: at 40,000 pairs about 15 s.
void WholeTextNormalized(benchmark::State& state) {
    const QString text = QString::fromStdString(LetterAndMarks(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(text.normalized(QString::NormalizationForm_C).size());
}
BENCHMARK(WholeTextNormalized)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
