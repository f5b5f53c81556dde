#pragma once

#include <QWidget>

#include <exception>

class QLabel;
class QToolButton;

namespace korvo {
class DBEdit;
class DBText;
class Query;
class UpdateSql;
}

// The environmental-monitoring tab of the parameters window: the supplier
// whose code every row of the cattle-purchase parameters holds. The code is
// checked when typed (it must name a supplier), written on close only when
// this window changed it, and never over a choice another clerk stored since
// it was read unless the clerk says so. A save the database refuses is kept
// and tried again at the next close.
class MonitoringTab : public QWidget
{
    Q_OBJECT

public:
    explicit MonitoringTab(QWidget *parent);

    // Reads the stored supplier again; a parameters table without a row
    // leaves nothing to hold a choice.
    void read();
    void retranslate();
    void focusInput();

    // Finishes the code being typed; false when it is refused.
    bool finishEdit();
    // Writes the supplier when this window changed it; a failure is kept in
    // firstError (and the choice kept for the next try).
    void save(std::exception_ptr &firstError);
    // The choice not in the database, as the user reads it (empty: none).
    QStringList unsaved() const;
    void discardUnsaved();

    // Handlers the window publishes under their own names.
    void pick();
    void showName();
    void keyDown(int &Key);
    void write();

    // Shown when a supplier is chosen while there are no parameters to hold it.
    static QString missingParametersMessage();

    QWidget *pnlMonitoramento = nullptr;
    QLabel *lblFornecedor = nullptr;
    korvo::DBEdit *DbeditFornecedor = nullptr;
    QToolButton *bFornecedor = nullptr;
    korvo::DBText *DBText1 = nullptr;
    korvo::Query *Q_Fornecedor = nullptr;
    korvo::UpdateSql *UpdateSQLFornecedor = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void validate(QVariant &value, QString &errorText, bool &error);
    bool changedHere() const;
    bool settleConflict(const QVariant &stored);
    QString supplierText(const QVariant &code) const;
};
