// Page 2's "Mais opções..." through the real windows: the dialog, the line of
// the options on, the run with them against the batch command's run with the
// same options, and what the wizard remembers between runs.

#include "running_wizard.h"

#include "wizard/options_dialog.h"

#include "cli/run.h"
#include "qt/check_box.h"
#include "qt/folder_dialog.h"
#include "qt/glyph_button.h"
#include "qt/label.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using gui::FolderDialog;

namespace {

// Presses "Mais opções..." and lets `inDialog` act on the dialog it opens;
// true when a dialog opened.
bool withOptionsDialog(const std::function<void(TFormOpcoes&)>& inDialog)
{
    bool opened = false;
    // Queued before the click because the click does not return while the modal dialog is up: the
    // timer fires inside the dialog's own event loop, and that is where `inDialog` runs.
    QTimer::singleShot(0, [&] {
        // No modal window, or one of another class, gives null here; `opened` then stays false and
        // the caller's QVERIFY fails.
        auto* dialog = qobject_cast<TFormOpcoes*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        opened = true;
        inDialog(*dialog);
        // Whatever the test did, the dialog does not outlive it.
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(Form2->btOpcoes, Qt::LeftButton);
    return opened;
}

// The letter a caption marks with "&", lower case; 0 when none.
QChar accelerator(const QString& caption)
{
    // Stopping one short of the end keeps caption[i + 1] in range, so a lone "&" at the very end
    // marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&'))
                return caption[i + 1].toLower();
            // A doubled "&" is a literal ampersand, so both are stepped over. In "A && &B" the
            // pair at 2 and 3 is skipped and the "&" at 5 gives 'b'.
            ++i;
        }
    }
    return QChar();
}

// Replaces the whole settings file, making its folder first. The file is closed when `out` goes
// out of scope, so the text is on disk before the caller moves the wizard on. A failed check marks
// the test as failed but leaves only this helper.
void writeSettings(const QString& file, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(text), text.size());
}

} // namespace

// One wizard and one temporary folder serve all the tests, so init() restarts the wizard between
// them and each test writes to destinations of its own name. A test starts by calling goToPage2(),
// which leaves the wizard where the options button is.
class WizardOptionsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RunningWizard> wizard;
    // Holds the source tree and the destinations made by newFolder(); deleted from disk when
    // reset.
    std::unique_ptr<QTemporaryDir> work;
    // The folder to be listed: the wizard gets it through the folder dialog, the batch command as
    // an argument.
    QString source;

    // The answer has to be queued before the click, since the folder dialog opened by the click
    // takes it from the queue. Tests that prepare a settings file do so before calling this.
    void goToPage2()
    {
        FolderDialog::queueAnswer(source);
        click(Form1->btSelecionar);
        click(Form1->btContinuar);
        QVERIFY(Form2->isVisible());
    }

    // An existing folder is returned as it is, contents included, so two tests or data rows must
    // not share a name.
    QString newFolder(const QString& name)
    {
        const QString path = work->path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    // Clicks toggle, they do not set: a row that is already on goes off. Rows left out keep their
    // state, so tick({1}) followed by tick({0}) ends with both on.
    void tick(std::initializer_list<std::size_t> rows)
    {
        QVERIFY(withOptionsDialog([&](TFormOpcoes& dialog) {
            for (std::size_t row : rows)
                QTest::mouseClick(dialog.cOpcoes[row], Qt::LeftButton);
            QTest::mouseClick(dialog.btOK, Qt::LeftButton);
        }));
    }

private slots:
    // The order matters: the source tree is made inside the temporary folder, so that folder must
    // exist first.
    void initTestCase()
    {
        wizard = std::make_unique<RunningWizard>();
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
        source = makeSourceTree(work->path());
        // What a drive from another system holds, for --exclude-system.
        QDir().mkpath(source + QStringLiteral("/$RECYCLE.BIN"));
        // An empty file is enough, as the tests only look for its name in the listing.
        QFile thumbs(source + QStringLiteral("/Thumbs.db"));
        QVERIFY(thumbs.open(QIODevice::WriteOnly));
    }
    // Runs before each data row too, not only once for each test function.
    void init() { wizard->restart(); }
    // An answer still queued means the wizard opened fewer folder dialogs than the test expected,
    // and it would otherwise be taken by the next test. A test that provokes an error must clear
    // shownErrors itself before it ends.
    void cleanup()
    {
        QCOMPARE(FolderDialog::queuedAnswers(), 0);
        QVERIFY2(wizard->shownErrors.isEmpty(), qPrintable(wizard->shownErrors.join(QLatin1Char('|'))));
    }
    // The wizard goes first, so that it is no longer alive when the folders it worked in are
    // deleted.
    void cleanupTestCase()
    {
        wizard.reset();
        work.reset();
    }

    void theButtonSitsInFreeSpaceWithALetterOfItsOwn()
    {
        goToPage2();
        QVERIFY(Form2->eOpcoes->text().isEmpty());
        QCOMPARE(Form2->btOpcoes->text(), QStringLiteral("&Mais opções..."));
        const QRect button = Form2->btOpcoes->geometry();
        const QRect line = Form2->eOpcoes->geometry();
        // The rectangle is the area both widgets must lie in: x from 0 to 499 and y from 40 to
        // 301.
        QVERIFY(QRect(0, 40, 500, 262).contains(button));
        QVERIFY(QRect(0, 40, 500, 262).contains(line));
        QChar own = accelerator(Form2->btOpcoes->text());
        QCOMPARE(own, QLatin1Char('m'));
        // Hidden widgets are passed over, except eProgresso. The button and the line are left out
        // because each would intersect itself.
        for (QWidget* other : Form2->findChildren<QWidget*>()) {
            if (other == Form2->btOpcoes || other == Form2->eOpcoes || (other->isHidden() && other != Form2->eProgresso))
                continue;
            // Labels' boxes are drawn from their text; the progress row counts
            // although it only shows during a run.
            QVERIFY2(!other->geometry().intersects(button), qPrintable(other->objectName()));
            QVERIFY2(!other->geometry().intersects(line), qPrintable(other->objectName()));
            // A button without a letter gives the null character, which differs from 'm', so it
            // passes.
            if (auto* otherButton = qobject_cast<QAbstractButton*>(other))
                QVERIFY2(accelerator(otherButton->text()) != own, qPrintable(other->objectName()));
        }
    }

    void theDialogOffersEachOptionAllOff()
    {
        goToPage2();
        QStringList captions;
        // Gathered inside the dialog and checked after it: a failing check in the lambda would
        // leave only the lambda, and the test would go on.
        bool allOff = true;
        QVERIFY(withOptionsDialog([&](TFormOpcoes& dialog) {
            for (std::size_t row = 0; row < dialog.cOpcoes.size(); ++row) {
                captions.append(gui::Label::shownText(dialog.lOpcoes[row]->text()));
                allOff &= !dialog.cOpcoes[row]->isChecked();
            }
            QVERIFY(dialog.isModal());
        }));
        // The order is checked as well as the words, because the other tests address the options
        // by row: 0 sizes and dates, 1 search, 2 shelf, 3 archives, 4 system folders, 5 CSV.
        QCOMPARE(captions, QStringList({QStringLiteral("Mostrar tamanhos e datas"),
                                        QStringLiteral("Criar página de busca"),
                                        QStringLiteral("Incluir na estante"),
                                        QStringLiteral("Listar o conteúdo de arquivos compactados"),
                                        QStringLiteral("Omitir pastas do sistema"),
                                        QStringLiteral("Exportar a lista (CSV)")}));
        QVERIFY(allOff);
    }

    void okKeepsTheChoiceAndCancelDropsIt()
    {
        goToPage2();
        tick({1});
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: busca."));
        // Ticked again and cancelled: nothing changes.
        QVERIFY(withOptionsDialog([&](TFormOpcoes& dialog) {
            // The reopened dialog has to start from the choice kept by the earlier OK, not from
            // all off.
            QVERIFY(dialog.cOpcoes[1]->isChecked());
            QTest::mouseClick(dialog.cOpcoes[0], Qt::LeftButton);
            QTest::mouseClick(dialog.btCancelar, Qt::LeftButton);
        }));
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: busca."));
        // Closing the window is a cancel too.
        QVERIFY(withOptionsDialog([&](TFormOpcoes& dialog) {
            // Row 0 is off again when the dialog opens, since the cancel before dropped it; this
            // click turns it on once more.
            QTest::mouseClick(dialog.cOpcoes[0], Qt::LeftButton);
            dialog.close();
        }));
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: busca."));
        // Search was ticked first, yet the line names sizes and dates first: the text follows the
        // order of the rows, not of the clicks.
        tick({0});
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: tamanhos e datas, busca."));
        // Page 2 shown again keeps the options; the name and destination start empty.
        Form2->hide();
        Form2->show();
        QVERIFY(Form2->eNome->text().isEmpty());
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: tamanhos e datas, busca."));
    }

    void theRunWritesWhatTheBatchCommandWrites_data()
    {
        // `rows` are the check boxes to tick and `flags` the batch options that must give the same
        // output; `files` false stands for --no-files, which is on page 2 itself and not in the
        // dialog.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("files");
        QTest::newRow("all off") << QList<int>{} << QStringList{} << true;
        QTest::newRow("sizes and dates") << QList<int>{0} << QStringList{QStringLiteral("--details")} << true;
        QTest::newRow("search page") << QList<int>{1} << QStringList{QStringLiteral("--search")} << true;
        // Only the shelf is ticked, but the batch run gets --search as well: the trees match only
        // if the wizard turns the search on by itself.
        QTest::newRow("shelf, with the search it needs")
            << QList<int>{2} << QStringList{QStringLiteral("--search"), QStringLiteral("--shelf")} << true;
        QTest::newRow("archives as folders") << QList<int>{3} << QStringList{QStringLiteral("--archives")} << true;
        QTest::newRow("system folders left out")
            << QList<int>{4} << QStringList{QStringLiteral("--exclude-system")} << true;
        QTest::newRow("CSV export") << QList<int>{5} << QStringList{QStringLiteral("--export"), QStringLiteral("csv")}
                                    << true;
        QTest::newRow("all, folders only")
            << QList<int>{0, 1, 2, 3, 4, 5}
            << QStringList{QStringLiteral("--details"), QStringLiteral("--search"), QStringLiteral("--shelf"),
                           QStringLiteral("--archives"), QStringLiteral("--exclude-system"), QStringLiteral("--export"),
                           QStringLiteral("csv"), QStringLiteral("--no-files")}
            << false;
    }
    void theRunWritesWhatTheBatchCommandWrites()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, flags);
        QFETCH(bool, files);
        // The row's name becomes part of the folder names, with hyphens for spaces: "all off"
        // gives "wizard-all-off" and "cli-all-off". Each row thus compares two fresh folders.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString byWizard = newFolder(QStringLiteral("wizard-") + tag);
        const QString byCli = newFolder(QStringLiteral("cli-") + tag);

        goToPage2();
        QTest::keyClicks(Form2->eNome, QStringLiteral("Fotos"));
        FolderDialog::queueAnswer(byWizard);
        click(Form2->btSelecionar);
        if (!files)
            click(Form2->cArquivos);
        // This click and the key press below have to amount to the "--depth 1" given to the batch
        // command, or the two trees differ.
        click(Form2->cSub);
        QTest::keyClick(Form2->c22, Qt::Key_Up);
        // With no rows the dialog is not opened at all, so "all off" also covers a run by someone
        // who leaves the button alone.
        if (!rows.isEmpty()) {
            QVERIFY(withOptionsDialog([&](TFormOpcoes& dialog) {
                for (int row : rows)
                    QTest::mouseClick(dialog.cOpcoes[static_cast<std::size_t>(row)], Qt::LeftButton);
                QTest::mouseClick(dialog.btOK, Qt::LeftButton);
            }));
        }
        click(Form2->btContinuar);
        QVERIFY(Form3->isVisible());

        // Options come first, then source, destination and the listing's name, in that order. The
        // destinations differ, but the name "Fotos" must be the same on both sides.
        std::vector<std::string> args{"--depth", "1", "--quiet"};
        for (const QString& flag : flags)
            args.push_back(flag.toStdString());
        for (const QString& path : {source, byCli, QStringLiteral("Fotos")})
            args.push_back(QFile::encodeName(path).toStdString());
        // Temporary files take the command's output and vanish when closed.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        QCOMPARE(cli::run(args, QDir::currentPath().toStdString(), out, err, false), 0);
        std::fclose(out);
        std::fclose(err);

        // The maps go from relative path to content, so a file that is missing, extra or different
        // by one byte fails the comparison.
        const QMap<QString, QByteArray> made = readTree(byWizard + QStringLiteral("/Fotos"));
        QCOMPARE(made, readTree(byCli + QStringLiteral("/Fotos")));
        // The shelf beside the listing, and nothing else.
        const QMap<QString, QByteArray> all = readTree(byWizard);
        QCOMPARE(all, readTree(byCli));
        // Equal trees could both lack a file, so these lines check the files by name. They work
        // both ways: the page must be there with its flag and absent without it.
        QCOMPARE(all.contains(QStringLiteral("/Estante.html")), flags.contains(QStringLiteral("--shelf")));
        QCOMPARE(all.contains(QStringLiteral("/estante/dados-0001.js")), flags.contains(QStringLiteral("--shelf")));
        QCOMPARE(made.contains(QStringLiteral("/busca.html")), flags.contains(QStringLiteral("--search")));
        QCOMPARE(made.contains(QStringLiteral("/listagem.csv")), flags.contains(QStringLiteral("csv")));
        // The row with --no-files also has --exclude-system, so the name is expected to be absent
        // there as well.
        QCOMPARE(readFile(byWizard + QStringLiteral("/Fotos/Lista.html")).contains(QStringLiteral("Thumbs.db")),
                 !flags.contains(QStringLiteral("--exclude-system")));
    }

    // What goes wrong with the shelf, as the wizard tells it: a listing of
    // the destination left out of its search (the run goes on to page 3), a
    // shelf that cannot be written and a name the shelf keeps for itself
    // (the run fails, page 2 stays).
    void theShelfsProblemsAreTold_data()
    {
        // `trouble` is what to prepare in the destination, empty for nothing; `told` is how the
        // message must begin; `done` says whether the run reaches page 3.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("done");
        QTest::newRow("a damaged listing left out")
            << QStringLiteral("damaged") << QStringLiteral("Fotos")
            << QStringLiteral("A listagem 'Danificado' ficou fora da busca da estante: dados-0001.js") << true;
        // Only the beginning is given, as the check uses startsWith(); what follows in the message
        // is left open.
        QTest::newRow("the shelf page cannot be written")
            << QStringLiteral("blocked") << QStringLiteral("Fotos") << QStringLiteral("Cannot create file ") << false;
        QTest::newRow("the shelf's own folder as the name")
            << QString() << QStringLiteral("estante")
            << QStringLiteral("Com 'Incluir na estante', o nome 'estante' fica para os dados da estante.") << false;
    }
    void theShelfsProblemsAreTold()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, name);
        QFETCH(QString, told);
        QFETCH(bool, done);
        const QString destination =
            newFolder(QStringLiteral("estante-") +
                      QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        // A sound listing with a search is made first, then one byte is added to its search data,
        // so that just this file is wrong.
        if (trouble == QStringLiteral("damaged")) {
            std::FILE* out = std::tmpfile();
            std::FILE* err = std::tmpfile();
            QCOMPARE(cli::run({"--quiet", "--search", QFile::encodeName(source).toStdString(),
                               QFile::encodeName(destination).toStdString(), "Danificado"},
                              QDir::currentPath().toStdString(), out, err, false),
                     0);
            std::fclose(out);
            std::fclose(err);
            // `piece` closes at the end of this block, which puts the extra byte on disk before
            // the wizard's run reads the folder.
            QFile piece(destination + QStringLiteral("/Danificado/busca/dados-0001.js"));
            QVERIFY(piece.open(QIODevice::Append));
            QVERIFY(piece.write("x") > 0);
        } else if (trouble == QStringLiteral("blocked")) {
            // A folder that bears the page's name keeps a file of that name from being created.
            QVERIFY(QDir().mkpath(destination + QStringLiteral("/Estante.html")));
        }
        // Taken after the preparation, so a later difference can only come from the wizard's run.
        const QMap<QString, QByteArray> before = readTree(destination);

        goToPage2();
        tick({2});
        QTest::keyClicks(Form2->eNome, name);
        FolderDialog::queueAnswer(destination);
        click(Form2->btSelecionar);
        click(Form2->btContinuar);

        QCOMPARE(wizard->shownErrors.size(), 1);
        QVERIFY2(wizard->shownErrors.first().startsWith(told), qPrintable(wizard->shownErrors.first()));
        // Without this, cleanup() would fail the test for the error it has just expected.
        wizard->shownErrors.clear();
        QCOMPARE(Form3->isVisible(), done);
        QCOMPARE(Form2->isVisible(), !done);
        const QMap<QString, QByteArray> after = readTree(destination);
        if (done)
            QVERIFY(after.contains(QStringLiteral("/Estante.html")) && after.contains(QStringLiteral("/Fotos/Lista.html")));
        // The reserved name must be refused before anything is written, so the destination is
        // exactly as it was.
        if (name == QStringLiteral("estante"))
            QCOMPARE(after, before);
    }

    void theOptionsAndTheDestinationAreRemembered()
    {
        const QString destination = newFolder(QStringLiteral("lembrado"));
        goToPage2();
        tick({0});
        QTest::keyClicks(Form2->eNome, QStringLiteral("Lembrado"));
        FolderDialog::queueAnswer(destination);
        click(Form2->btSelecionar);
        // Nothing remembered yet: the dialog opened in the home folder.
        QVERIFY(FolderDialog::lastStartFolder().isEmpty());
        click(Form2->btContinuar);
        QVERIFY(Form3->isVisible());

        // Read from the file by a separate object, so the values must have been written out by now
        // and not just be held by the wizard.
        QSettings stored(wizard->settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("options/details")).toString(), QStringLiteral("true"));
        // An option that is off is stored as "false"; a key left out would read as an empty string
        // and fail here.
        QCOMPARE(stored.value(QStringLiteral("options/search")).toString(), QStringLiteral("false"));
        QCOMPARE(stored.value(QStringLiteral("lastDestination")).toString(), destination);

        // The next listing: the destination is not filled in, but the dialog
        // opens there.
        click(Form3->SpeedButton2);
        goToPage2();
        QVERIFY(Form2->eDir->text().isEmpty());
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: tamanhos e datas."));
        // The dialog is only opened to see where it starts; cancelling it must leave the
        // destination empty.
        FolderDialog::queueCancel();
        click(Form2->btSelecionar);
        QCOMPARE(FolderDialog::lastStartFolder(), destination);
        QVERIFY(Form2->eDir->text().isEmpty());
    }

    void aPreviousRunsSettingsAreRead()
    {
        const QString destination = newFolder(QStringLiteral("anterior"));
        // Written after init() has restarted the wizard, so the test passes only if the settings
        // are read later than that. A key above the first section is a top-level key to QSettings,
        // the same as one under [General].
        writeSettings(wizard->settingsFile(),
                      "lastDestination=" + destination.toUtf8() + "\n\n[options]\nsearch=true\n");
        goToPage2();
        QCOMPARE(Form2->eOpcoes->text(), QStringLiteral("Opções: busca."));
        FolderDialog::queueCancel();
        click(Form2->btSelecionar);
        QCOMPARE(FolderDialog::lastStartFolder(), destination);
    }

    void damagedOrForeignSettingsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Neither "yes" nor "1" turns an option on, though other programs may accept them as true.
        QTest::newRow("not a flag") << QByteArray("[options]\ndetails=yes\nsearch=1\n");
        // QSettings reads @Variant(...) as a serialized value and not as plain text.
        QTest::newRow("a stored type") << QByteArray("[options]\ndetails=@Variant(\\0\\0\\0\\x1\\x1)\n"
                                                     "[General]\nlastDestination=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n");
        // QSettings splits an unquoted value at the comma, so this arrives as a list of two
        // strings and not as "true".
        QTest::newRow("a list") << QByteArray("[options]\ndetails=true, true\n");
        QTest::newRow("a folder that is gone") << QByteArray("lastDestination=/nonexistent/ordivex-test\n");
        QTest::newRow("a relative folder") << QByteArray("lastDestination=tmp\n");
        // The length is given because the bytes include zeros; without it the array would end at
        // the first one, after two bytes.
        QTest::newRow("not text at all") << QByteArray("\xff\xfe\x00\x01[[[\n=\n\x00", 12);
    }
    void damagedOrForeignSettingsAreIgnored()
    {
        QFETCH(QByteArray, text);
        writeSettings(wizard->settingsFile(), text);
        goToPage2();
        QVERIFY(Form2->eOpcoes->text().isEmpty());
        // The cancelled dialog shows which start folder was passed; empty means that nothing from
        // the damaged file was used.
        FolderDialog::queueCancel();
        click(Form2->btSelecionar);
        QVERIFY(FolderDialog::lastStartFolder().isEmpty());
        // And the wizard can still remember.
        tick({1});
        // No run was started here: OK in the dialog is enough to store the options, even over a
        // damaged file.
        QCOMPARE(QSettings(wizard->settingsFile(), QSettings::IniFormat).value(QStringLiteral("options/search")).toString(),
                 QStringLiteral("true"));
    }
};

// Makes main() with a QApplication, which the windows need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(WizardOptionsTest)
#include "wizard_options_test.moc"
