/*
 * Turns a unit's written name into a fixed three-letter code by looking up its normalised text in
 * a hash. The text is tried whole first and then without a plural ending, and what is still
 * unknown becomes "OTH". The two-argument form runs the same lookup on the name and falls back to
 * the short name.
 */
#include "core/utils/unit_quantity_code.h"

#include <QHash>

namespace {
// Each code's own text is in the table too, so a unit named by its code keeps it.
const QHash<QString, QString>& codes() {
    // Built on the first call and shared by all later ones.
    static const QHash<QString, QString> table = [] {
        // Spellings must be lower case, since of() lowers its text before the lookup; one with a
        // capital would never match. A spelling belongs in one group only, because a later insert
        // replaces an earlier one.
        const QList<std::pair<const char*, QStringList>> groups{
            {"KGS", {"kg", "kilogram", "kgs"}},
            {"GMS", {"g", "gm", "gram", "gms", "gramme"}},
            {"LTR", {"l", "litre", "liter", "ltr"}},
            {"MLT", {"ml", "mlt"}},
            {"PCS", {"pc", "pcs", "piece", "pce"}},
            {"NOS", {"nos", "number"}},
            {"BOX", {"box", "bx"}},
            {"BAG", {"bag"}},
            {"BTL", {"bottle", "btl"}},
            {"DOZ", {"dozen", "doz", "dzn"}},
            {"MTR", {"m", "metre", "meter", "mtr"}},
            {"PAC", {"pack", "pkt", "pac", "packet", "package", "pkg", "pck"}},
            {"PRS", {"pair", "prs"}},
            {"SET", {"set"}},
            {"CTN", {"carton", "ctn"}},
            {"ROL", {"roll", "rol"}},
            {"BDL", {"bundle", "bdl"}},
            {"QTL", {"quintal", "qtl"}},
            {"TON", {"tonne", "ton"}},
            {"UNT", {"unit", "unt"}},
            {"CAN", {"can", "tin"}},
            {"DRM", {"drum", "drm"}},
            {"SQM", {"sqm", "sq m", "square metre", "square meter"}},
            {"CBM", {"cbm", "cu m", "cubic metre", "cubic meter"}},
            {"CMS", {"cm", "cms", "centimetre", "centimeter"}},
            {"KLR", {"kl", "klr", "kilolitre", "kiloliter"}},
            {"TUB", {"tube", "tub"}},
            {"TBS", {"tablet", "tab", "tbs"}},
            {"YDS", {"yard", "yd", "yds"}},
            {"BUN", {"bunch", "bun"}},
            {"BAL", {"bale", "bal"}},
            {"GRS", {"gross", "grs"}},
            {"THD", {"thousand", "thd"}},
            {"KME", {"km", "kme", "kilometre", "kilometer"}},
            {"SQF", {"sqf", "sq ft", "sqft", "square foot", "square feet"}},
            {"SQY", {"sqy", "sq yd", "square yard"}},
            {"CCM", {"cc", "ccm", "cubic centimetre", "cubic centimeter"}},
            {"MTS", {"mts", "metric ton", "metric tonne"}},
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
    QString unit = nameOrShortName.trimmed().toLower();
    if (unit.endsWith(QLatin1Char('.')))
        unit.chop(1);
    // The whole text goes first, so "gross" and "mts" find their own entries before an "s" could
    // be taken off them.
    if (const auto found = codes().constFind(unit); found != codes().constEnd())
        return *found;
    // A plural ("Pieces", "boxes", "kgs"), of a stem long enough not to turn "ms" into metres.
    for (const QLatin1String ending : {QLatin1String("s"), QLatin1String("es")}) {
        // At least two characters must remain: "ms" would leave only "m" and is skipped.
        if (unit.size() - ending.size() < 2 || !unit.endsWith(ending))
            continue;
        // "boxes" without "s" is "boxe", which is unknown; the second round takes off "es" and
        // finds "box".
        if (const auto found = codes().constFind(unit.chopped(ending.size())); found != codes().constEnd())
            return *found;
    }
    return other;
}

QString UnitQuantityCode::of(const QString& name, const QString& shortName) {
    const QString byName = of(name);
    // No entry of the table has the code "OTH", so that result can only mean the name was not
    // found. "Loose" with the short name "kg" therefore gives KGS.
    return byName != other ? byName : of(shortName);
}
