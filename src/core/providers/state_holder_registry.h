#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The app-wide state holders, found by their type from any screen. Each type is registered once with
// the function that makes it; the holder is made on its first look-up and the same instance serves
// every later look-up until the registry goes away, which disposes the holders newest first.
//
// The root view owns the registry of the run; a test makes its own. The newest live registry is the
// current one that screens look their holders up in.
class StateHolderRegistry {
public:
    StateHolderRegistry();
    ~StateHolderRegistry();
    StateHolderRegistry(const StateHolderRegistry&) = delete;
    StateHolderRegistry& operator=(const StateHolderRegistry&) = delete;

    // The registry screens look up in; the program aborts with a message when there is none, since a
    // screen shown without its root view is a fault of the program, not of the user.
    static StateHolderRegistry& current();

    template <class T> void add(std::function<T*()> make = [] { return new T; }) {
        addFactory(&T::staticMetaObject, [make = std::move(make)]() -> QObject* { return make(); });
    }

    // Makes the holder on the first call. Looking up a type that was never registered aborts.
    template <class T> T& get() { return *static_cast<T*>(object(&T::staticMetaObject)); }
    // The holder of the current registry, made on the first call; nothing when no registry is alive or
    // the type is not registered in it, for views that can do without the holder.
    template <class T> static T* find() { return static_cast<T*>(findObject(&T::staticMetaObject)); }
    // The holder when it has been made already; never makes one.
    template <class T> T* existing() const { return static_cast<T*>(madeObject(&T::staticMetaObject)); }

    // Class names in registration order, and of the holders made so far in the order they were made.
    QList<QByteArray> registeredTypes() const;
    QList<QByteArray> madeTypes() const;

private:
    struct Entry {
        const QMetaObject* type;
        std::function<QObject*()> make;
        QObject* made = nullptr;
    };

    void addFactory(const QMetaObject* type, std::function<QObject*()> make);
    static QObject* findObject(const QMetaObject* type);
    QObject* object(const QMetaObject* type);
    QObject* madeObject(const QMetaObject* type) const;

    QList<Entry> _entries;
    // Owners of the made holders, in the order they were made.
    std::vector<std::unique_ptr<QObject>> _made;
    StateHolderRegistry* _previous;
};
