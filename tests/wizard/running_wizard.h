#pragma once
// The wizard as the program starts it (artwork, fonts, title, the three pages
// in order, page 1 shown), with the folder dialog, the shell and the exception
// display answered and recorded by the test instead of a person.

#include "wizard/Unit1.h"
#include "wizard/Unit2.h"
#include "wizard/Unit3.h"

#include "qt/application.h"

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

    // Back to a fresh page 1, recordings cleared.
    void restart();

    QStringList shownErrors;
    QStringList shellPaths;

private:
    std::unique_ptr<gui::Application> application_;
};

// A small backup folder: two sub-folders (one with a sub-folder of its own and
// one whose name needs character references), files at each level.
QString makeSourceTree(const QString& root);

QString readFile(const QString& path);

// Every folder and file below root, by relative path, with each file's bytes.
QMap<QString, QByteArray> readTree(const QString& root);

// Makes the page the active window, as a click on it would; shortcuts need it.
void activateWindow(QWidget* page);
