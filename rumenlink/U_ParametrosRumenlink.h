#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <functional>

namespace korvo {
class WindowTranslation;
}

// The Rumenlink integration parameters window.
//
// Lifecycle: Ex_F_ParametrosRumenlink creates one per call, owned by the
// application object, and calls Exibe. Shown modally, it is destroyed
// before Exibe returns; shown modeless, it frees itself once closed.
// Every close (close box, Esc, close()) runs FormClose first; when that
// fails the window stays open.
class TF_ParametrosRumenlink : public QDialog
{
    Q_OBJECT

public:
    explicit TF_ParametrosRumenlink(QWidget *parent = nullptr);
    ~TF_ParametrosRumenlink() override;

    // Modal: checks the server clock against the local one (more than three
    // hours apart: a warning instead of the window), shows the window
    // modally, and destroys it (this object is gone when it returns).
    // Modeless: shows the window and returns at once.
    void Exibe(bool Modal);

    // The local clock Exibe compares with; tests set a fixed one.
    using Clock = std::function<QDateTime()>;
    static void setLocalClock(Clock clock);
    static QDateTime localNow();

    // True when two clocks differ by more than 0.125 day (3 h); exactly
    // 0.125 day apart is still close enough.
    static bool clocksTooFarApart(const QDateTime &server, const QDateTime &local);

    static QString clockWarning();

    // Handlers of the window's lifecycle.
    void FormShow();
    void FormClose();

    int formShowCount() const { return m_shows; }
    int formCloseCount() const { return m_closes; }

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void retranslateUi();

    korvo::WindowTranslation *m_translation = nullptr;
    int m_shows = 0;
    int m_closes = 0;
};

// The window of the last Ex_F_ParametrosRumenlink call; cleared when that
// window is destroyed.
extern QPointer<TF_ParametrosRumenlink> F_ParametrosRumenlink;
