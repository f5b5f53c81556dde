#include "errors/U_Erro.h"

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpeedButton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

#include <memory>

TF_Erro *F_Erro = nullptr;

namespace {

const QString crLf = QStringLiteral("\r\n");

// The box's artwork: white, a navy frame and a pale band behind the icon.
QPixmap background(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0xDC, 0xE6, 0xF5));
    band.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, 0, 96, size.height()), band);
    p.setPen(QPen(korvo::colours::navy, 2));
    p.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    return pixmap;
}

QPixmap errorIcon(const QSize &size, const QStyle *style)
{
    return style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size);
}

// Runs one statement of the accounting path on a fresh query over the
// module's connection.
void execBlock(const QStringList &parts)
{
    korvo::Query query;
    query.setSql({parts.join(QString())});
    query.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);
    korvo::paintWhite(this);

    createArtwork();
    createMemo();
    createOkButton();
    createMenu();

    setFocusProxy(Memo1);
    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(QStringLiteral("siLang_F_Erro"));
}

void TF_Erro::createArtwork()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(background(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(24, 32, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(errorIcon(QSize(48, 48), style()));
}

void TF_Erro::createMemo()
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(120, 32, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Text, korvo::colours::navy);
    navy.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(navy);
}

void TF_Erro::createOkButton()
{
    // The memo alone takes the focus.
    SpeedButton1 = korvo::speedButton(this, QStringLiteral("SpeedButton1"), {},
                                      {.caption = Qt::ToolButtonIconOnly, .navyBold = true});
    SpeedButton1->setGeometry(190, 160, 100, 25);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
}

void TF_Erro::createMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = korvo::addCommand(PopupMenu1, {.name = QStringLiteral("Copiarinformaestcnicas1")},
                                                [this] { Copiarinformaestcnicas1Click(); });
    Fechar1 = korvo::addCommand(PopupMenu1,
                                {.name = QStringLiteral("Fechar1"),
                                 .shortcuts = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                                 .context = Qt::WidgetShortcut},
                                [this] { SpeedButton1Click(); });
    // The button closes the box as the menu item and Enter do, worded "OK".
    korvo::performs(SpeedButton1, Fechar1, korvo::ButtonCaption::IconText);
    // The menu's shortcuts work while the memo has the focus.
    Memo1->addAction(Fechar1);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(Memo1->mapToGlobal(pos)); });
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
    Fechar1->setIconText(tr("&OK"));
}

TF_Erro::~TF_Erro()
{
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(std::exception_ptr E)
{
    QString message = korvo::Application::messageOf(E);
    // A driver that failed without a word must still leave the user a text.
    if (message.trimmed().isEmpty())
        message = korvo::Application::unknownErrorText();
    if (message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive)) {
        accountingPath();
        return;
    }
    showMessage(message, korvo::Application::contextOf(E));
}

void TF_Erro::showMessage(const QString &rawMessage, const QString &context)
{
    // One box at a time: an error raised while the box is up (a handler of
    // another window running in the box's event loop) is shown plainly,
    // without asking the database again.
    if (m_showing) {
        korvo::MessageBox::error(nullptr, korvo::Application::reasonThenContext(rawMessage, context));
        return;
    }
    sMensagemTecnica = rawMessage;
    // The database's text says why, the context what failed; the reason
    // first, so a long context cannot push it below the memo's fold.
    Memo1->setPlainText(korvo::Application::reasonThenContext(translated(rawMessage), context));
    showBox();
}

// The user's text from the host's database. When the statement itself fails
// (a lost connection...) the user still gets the raw message in this box and
// the failure joins the technical text; nothing is raised again, so a
// connection that keeps failing cannot send the box back to its own hook.
QString TF_Erro::translated(const QString &rawMessage)
{
    try {
        auto query = std::make_unique<korvo::Query>(this);
        query->setSql({QStringLiteral("select korvo.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        query->setParam(QStringLiteral("1"), rawMessage);
        query->open();
        const QVariant text = query->value(QStringLiteral("mensagem"));
        return text.isNull() ? rawMessage : text.toString();
    } catch (const korvo::SilentAbort &) {
    } catch (...) {
        // A closed connection may fail without any text of its own.
        const QString failure = korvo::Application::messageOf(std::current_exception());
        sMensagemTecnica = rawMessage + crLf
            + (failure.isEmpty() ? QStringLiteral("Falha sem mensagem ao traduzir a mensagem.") : failure);
    }
    return rawMessage;
}

void TF_Erro::showBox()
{
    QScopedValueRollback<bool> showing(m_showing, true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus();
    korvo::MessageBox::execDialog(this);
}

void TF_Erro::accountingPath()
{
    execBlock({QStringLiteral("BEGIN"), QStringLiteral("  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
               QStringLiteral("END;")});
    std::exception_ptr listing;
    try {
        auto *window = new TF_ProcessarContabilizacaoInconsistencia;
        if (korvo::Application *app = korvo::Application::instance())
            app->adopt(window);
        std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> release(window);
        window->Q_Inconsistencia->close();
        window->Q_Inconsistencia->open();
        if (!window->Q_Inconsistencia->isEmpty())
            korvo::MessageBox::execDialog(window);
    } catch (...) {
        listing = std::current_exception();
    }
    // A failing clean-up after a failing listing gives way to the listing's
    // failure: the next recording replaces the work table anyway.
    try {
        execBlock({QStringLiteral("BEGIN"), QStringLiteral("  KORVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                   QStringLiteral("  DELETE KORVO_FIS.INCONSISTENCIA_CONTABILIZACAO;"), QStringLiteral("END;")});
    } catch (...) {
        if (!listing)
            throw;
    }
    if (listing)
        std::rethrow_exception(listing);
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(technicalText());
}

QString TF_Erro::memoText() const
{
    return lines(Memo1->toPlainText()).join(crLf);
}

QString TF_Erro::technicalText() const
{
    return QStringLiteral("****** Mensagem Exibida ******") + crLf + memoText() + crLf + crLf
        + QStringLiteral("****** Mensagem Técnica ******") + crLf + sMensagemTecnica + crLf;
}

QStringList TF_Erro::lines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}
