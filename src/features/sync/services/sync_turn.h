#pragma once

#include <QList>
#include <QtGlobal>

#include <coroutine>
#include <optional>

// One run at a time for the open business file (the pushes have one turn, the pulls another): a run
// asked for while another runs waits for it. The turn belongs to the file it was taken on
// (`AppDatabase::generation`): once another file is open, the run holding it and those waiting behind
// it can only drop their answers, so the first run asked for the new file takes the turn at once and
// the waiting runs of the old file go on at once, to find their file gone.
class SyncTurn {
public:
    class Wait {
    public:
        Wait(SyncTurn& turn, quint64 file) : _turn(turn), _file(file) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}

    private:
        SyncTurn& _turn;
        quint64 _file;
    };

    // Ends the turn of a run however the run ends.
    class Hold {
    public:
        Hold(SyncTurn& turn, quint64 file) : _turn(turn), _file(file) {}
        ~Hold() { _turn.end(_file); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SyncTurn& _turn;
        quint64 _file;
    };

    // Awaited before a run that started on `file` does anything.
    Wait take(quint64 file) { return Wait(*this, file); }
    // Ends the run of `file` that holds the turn: hands the turn to the next waiting run, or frees it.
    // Nothing when a run of another file has taken the turn since.
    void end(quint64 file);
    bool isTaken() const { return _holder.has_value(); }

private:
    // Goes on from the event loop rather than inside the run that hands the turn over.
    static void resumeLater(std::coroutine_handle<> handle);

    // The file of the run that holds the turn.
    std::optional<quint64> _holder;
    // Runs of the holder's file only.
    QList<std::coroutine_handle<>> _waiting;
};
