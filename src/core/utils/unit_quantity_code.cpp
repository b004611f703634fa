#include "core/utils/unit_quantity_code.h"

#include <QHash>

namespace {
// Each code's own text is in the table too, so a unit named by its code keeps it.
const QHash<QString, QString>& codes() {
    static const QHash<QString, QString> table = [] {
        const QList<std::pair<const char*, QStringList>> groups{
            {"KGS", {"kg", "kilogram", "kgs"}},
            {"GMS", {"g", "gram", "gms"}},
            {"LTR", {"l", "litre", "ltr"}},
            {"MLT", {"ml", "mlt"}},
            {"PCS", {"pc", "pcs", "piece"}},
            {"NOS", {"nos", "number"}},
            {"BOX", {"box"}},
            {"BAG", {"bag"}},
            {"BTL", {"bottle", "btl"}},
            {"DOZ", {"dozen", "doz"}},
            {"MTR", {"m", "metre", "mtr"}},
            {"PAC", {"pack", "pkt", "pac"}},
        };
        QHash<QString, QString> result;
        for (const auto& [code, spellings] : groups)
            for (const QString& spelling : spellings)
                result.insert(spelling, QString::fromLatin1(code));
        return result;
    }();
    return table;
}
} // namespace

QString UnitQuantityCode::of(const QString& nameOrShortName) {
    return codes().value(nameOrShortName.trimmed().toLower(), other);
}

QString UnitQuantityCode::of(const QString& name, const QString& shortName) {
    const QString byName = of(name);
    return byName != other ? byName : of(shortName);
}
