#pragma once

#include <QWidget>

#include <functional>
#include <utility>

class QHBoxLayout;
class QToolButton;

// The frame of every settings section: the section at the top of a scrolling area, centred and at
// most 760 wide. Pushed as a page of its own (a settings page narrower than 768), it has a top bar with its
// title and a back button, which closes it; in the settings screen's detail area it has none, and the
// screen keeps it once made.
class SettingsSectionPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 760;

    // The page takes ownership of the section.
    SettingsSectionPage(const QString& title, QWidget* section, bool showAppBar, QWidget* parent = nullptr);

    QString title() const { return _title; }
    QWidget* section() const { return _section; }
    bool showsAppBar() const { return _backButton != nullptr; }
    QToolButton* backButton() const { return _backButton; }
    // An icon button at the end of the top bar (only with the bar).
    QToolButton* addBarAction(const QString& iconLigature, const QString& toolTip);
    // What the section reads again when the kept page is shown anew (what it shows of stored data
    // that no state holder announces); nothing by default.
    void setRefresh(std::function<void()> refresh) { _refresh = std::move(refresh); }
    void refresh() const {
        if (_refresh)
            _refresh();
    }

signals:
    void backRequested();

private:
    QString _title;
    QWidget* _section;
    QToolButton* _backButton = nullptr;
    QHBoxLayout* _bar = nullptr;
    std::function<void()> _refresh;
};
