#pragma once

#include <QFrame>

class QLabel;

// The primary-key box of the shortcut dialog. A click starts recording and takes the keyboard focus;
// while it records, every key event that reaches it is its own (Escape, Tab and Enter included, and
// before any window shortcut or the application's key handlers) and none goes on; otherwise keys
// pass it by.
class KeyRecordBox : public QFrame {
    Q_OBJECT
public:
    explicit KeyRecordBox(QWidget* parent = nullptr);

    bool isRecording() const { return _recording; }
    void setRecording(bool recording);
    // The key as the box shows it while not recording.
    void setKeyText(const QString& key);
    QLabel* textLabel() const { return _text; }

signals:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void render();

    bool _recording = false;
    QString _key;
    QLabel* _icon;
    QLabel* _text;
};
