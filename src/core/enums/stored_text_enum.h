#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>

// One member of a stored-text enumeration: its name for diagnostics and the text written to the
// database and to the cloud.
template <typename Member> struct StoredTextEntry {
    Member member;
    const char* name;
    const char* stored;
};

// Base of the GST enumerations: a value type that converts to its member (so it works in switch and
// comparisons) and reads stored texts leniently, because old rows and the cloud may carry any case,
// stray blanks or texts this version does not know. Derived supplies typeName(), entries() in
// declaration order (indexed by member) and fallback().
template <typename Derived, typename Member> class StoredTextEnum {
public:
    constexpr StoredTextEnum(Member member) : _member(member) {}
    constexpr operator Member() const { return _member; }

    QString value() const { return QString::fromLatin1(entry().stored); }
    // "SupplyType.intraState": for logs only, never stored.
    QString toString() const {
        return QString::fromLatin1(Derived::typeName()) + QLatin1Char('.') +
               QString::fromLatin1(entry().name);
    }

    // Trimmed and upper-cased, then matched against the stored texts in declaration order; a null or
    // unknown text gives the fallback member, so a read never fails.
    static Derived fromString(const QString& text) {
        return parse(text).value_or(Derived(Derived::fallback()));
    }
    // The same match for a writer that must refuse what it does not know: none for a null or unknown text.
    static std::optional<Derived> parse(const QString& text) {
        if (text.isNull())
            return std::nullopt;
        const QString key = text.trimmed().toUpper();
        for (const auto& e : Derived::entries()) {
            if (key == QLatin1String(e.stored))
                return Derived(e.member);
        }
        return std::nullopt;
    }

    static QList<Derived> values() {
        QList<Derived> all;
        for (const auto& e : Derived::entries())
            all.append(Derived(e.member));
        return all;
    }

private:
    const StoredTextEntry<Member>& entry() const {
        return Derived::entries()[static_cast<std::size_t>(_member)];
    }

    Member _member;
};
