#pragma once
// The wizard as the program starts it (artwork, fonts, title, the three pages
// in order, page 1 shown), with the folder dialog, the shell and the exception
// display answered and recorded by the test instead of a person. What the
// wizard remembers goes to a folder of the test's own, emptied at each restart.

#include "wizard/Unit1.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

#include "qt/application.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class RunningWizard {
public:
    RunningWizard();
    ~RunningWizard();

    // Back to a fresh page 1, recordings and remembered settings cleared.
    void restart();

    // The file the wizard keeps its settings in.
    QString settingsFile() const;

    QStringList shownErrors;
    QStringList shellPaths;

private:
    QTemporaryDir settings_;
    std::unique_ptr<gui::Application> application_;
};

// A small backup folder: two sub-folders (one with a sub-folder of its own and
// one whose name needs character references), files at each level.
QString makeSourceTree(const QString& root);

QString readFile(const QString& path);

// Every folder and file below root, by relative path, with each file's bytes
// (the volume record's and the search page's without their readings of the
// moment).
QMap<QString, QByteArray> readTree(const QString& root);

// Makes the page the active window, as a click on it would; shortcuts need it.
void activateWindow(QWidget* page);

// A click on a button the user can see (a failed check otherwise).
void click(QAbstractButton* button);
