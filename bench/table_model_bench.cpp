#include "core/models/table_model_base.h"

#include <benchmark/benchmark.h>

namespace {
struct Listed {
    QString id;
    QString name;
};

class ListedModel : public RowTableModel<Listed> {
public:
    ListedModel()
        : RowTableModel<Listed>({{QStringLiteral("Name")}}, [](const Listed& row) { return row.id; }) {}

protected:
    QVariant display(const Listed& row, int) const override { return row.name; }
};

QList<Listed> listed(int count) {
    QList<Listed> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("product-%1").arg(i, 8, 10, QLatin1Char('0')),
                     QStringLiteral("Product %1").arg(i)});
    return rows;
}
} // namespace

// A reload of a 50,000-row list (a search keystroke on the catalogue): one reset and the id lookup,
// then the lookup a view makes to keep its current row.
static void BM_TableModelReloadKeepingTheCurrentRow(benchmark::State& state) {
    const QList<Listed> rows = listed(static_cast<int>(state.range(0)));
    ListedModel model;
    for (auto _ : state) {
        model.setRows(rows);
        benchmark::DoNotOptimize(model.rowOfId(QStringLiteral("product-00025000")));
    }
}
BENCHMARK(BM_TableModelReloadKeepingTheCurrentRow)->Arg(50000)->Unit(benchmark::kMillisecond);
