#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace korvo {
class WindowTranslation;
}

// The module's error window: the exception hook once DBSync has run.
//
// Translate asks the host's database for the user's text of the raw message
// and shows it in a small borderless box; the raw message is kept so the
// user can copy both texts for support. A message carrying the accounting
// marker opens no box: the database records the inconsistencies and the
// inconsistency window lists them.
class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    // The exception hook. Whatever it cannot translate it still shows: when
    // the translating statement fails, the box shows the raw message.
    void Translate(std::exception_ptr E);

    // Handlers.
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // Memo1's whole text as the user sees it, lines ended by CR LF.
    QString memoText() const;
    // The raw message of the last exception shown in the box.
    QString technicalMessage() const { return sMensagemTecnica; }
    // What "Copiar informações técnicas" puts on the clipboard.
    QString technicalText() const;

    // The lines of a text broken by CR LF, LF or CR.
    static QStringList lines(const QString &text);

    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

private:
    void createArtwork();
    void createMemo();
    void createOkButton();
    void createMenu();
    void retranslateUi();
    void showMessage(const QString &rawMessage, const QString &context = {});
    QString translated(const QString &rawMessage);
    void accountingPath();
    void showBox();

    QString sMensagemTecnica;
    bool m_showing = false;
    korvo::WindowTranslation *m_translation = nullptr;
};

extern TF_Erro *F_Erro;
