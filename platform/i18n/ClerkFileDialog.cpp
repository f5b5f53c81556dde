#include "platform/i18n/ClerkFileDialog.h"

#include "platform/i18n/ClerkLocale.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace korvo {

namespace {

// The details view's date column: the entry's own date, written anew.
class ClerkDateDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (path.isEmpty())
            return;
        const QDateTime modified = QFileInfo(path).lastModified();
        if (modified.isValid())
            option->text = clerkLocale().toString(modified, QLocale::ShortFormat);
    }
};

constexpr int dateColumn = 3;   // name, size, kind, date modified

} // namespace

void speakClerksLanguage(QFileDialog &dialog)
{
    // Qt's own dialog: a desktop's native one would speak the desktop's
    // language, not the module's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        details->setItemDelegateForColumn(dateColumn, new ClerkDateDelegate(details));
}

} // namespace korvo
