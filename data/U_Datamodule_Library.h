#pragma once

#include "data/ModuleSettings.h"

#include <QObject>
#include <QStringList>

namespace korvo {
class Database;
class GridLocalizer;
class LanguageDispatcher;
}

// The module's non-visual container: the one database connection every
// query reaches the host's database through (alias "Data_Base"), the
// language dispatcher, and the localizer of our grid's own texts.
class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    // Reads the module's settings (site parameters, driver, role password)
    // and the grid translation file of folder (default: the folder of the
    // process's executable). Failures go to the application object's
    // exception handling; the data module is made all the same.
    explicit TDataModule_Library(QObject *parent = nullptr);
    TDataModule_Library(QObject *parent, const QString &translationFolder);
    ~TDataModule_Library() override;

    korvo::LanguageDispatcher *siLangDispatcher_Main = nullptr;
    korvo::Database *Database1 = nullptr;
    korvo::GridLocalizer *cxLocalizer = nullptr;
    // The parameters window shows suggested links (setting SUGGESTIONS).
    bool suggestionsShown = true;

    // The parameter list of Database1 before the host replaces it.
    static QStringList defaultParams(const rumenlink::ModuleSettings &settings);

    // The grid translation file of a folder.
    static QString translationFile(const QString &folder);

    // Runs after an own login of Database1: the role, the session's language
    // settings and its company. Throws at the first statement that fails.
    void Database1AfterConnect(korvo::Database &sender);

    // Makes codigo_empresa the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // The value of "DEFAULT COMPANY" as a number; 1 when empty or not a
    // number.
    static double defaultCompany(const QString &value);

private:
    void DataModuleCreate(const QString &translationFolder);

    QString m_rolePassword;
};

// The module-wide reference, set while the data module lives.
extern TDataModule_Library *DataModule_Library;
