// Datei -> "Text speichern...": the text shown into a file, UTF-8 with LF or
// Windows-1252 with CR LF as chosen in the dialog, in one replace; a file that
// cannot be written is named in a German box and stays as it was.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <sys/stat.h>

#include "tests/support/Unprivileged.h"
#include "tests/ui/app/program_fixture.h"
#include "ui/widgets/TextArea.h"

using namespace quillor;

namespace {

const QString Utf8Type = QStringLiteral("Textdatei, UTF-8 (*.txt)");
const QString Cp1252Type = QStringLiteral("Textdatei, Windows-1252 mit CR LF (*.txt)");

// Windows-1252 for the characters of the own text below, written out by hand:
// the test's own account of the code page, not the program's.
QByteArray InCp1252(const QString& text)
{
    const QList<QPair<QChar, char>> high = {
        {u'€', '\x80'}, {u'„', '\x84'}, {u'…', '\x85'}, {u'“', '\x93'}, {u'–', '\x96'}, {u'‚', '\x82'}, {u'‘', '\x91'}};
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) {
            bytes += char(c.unicode());
            continue;
        }
        auto it = std::find_if(high.begin(), high.end(), [c](const auto& p) { return p.first == c; });
        if (it == high.end()) {
            qWarning("no Windows-1252 byte in the test for U+%04X", c.unicode());
            return {};
        }
        bytes += it->second;
    }
    return bytes;
}

// Saves as a user does: the folder, the file type from its list, the name typed,
// "Speichern".
void SaveInDialog(QWidget* w, const QString& path, const QString& type)
{
    auto* dialog = qobject_cast<QFileDialog*>(w);
    QVERIFY2(dialog, qPrintable(w->objectName()));
    QCOMPARE(dialog->objectName(), QStringLiteral("TextSpeichernDialog"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->nameFilters(), QStringList({Utf8Type, Cp1252Type}));
    dialog->setDirectory(QFileInfo(path).absolutePath());
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    const int index = types->findText(type);
    QVERIFY(index >= 0);
    types->setCurrentIndex(index);
    emit types->activated(index);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->setText(QFileInfo(path).fileName());
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which asks before it replaces a file
}

// Qt's question before an existing file is replaced: yes.
void Replace(QWidget* w)
{
    auto* box = qobject_cast<QMessageBox*>(w);
    QVERIFY2(box, w->metaObject()->className());
    QVERIFY(box->button(QMessageBox::Yes));
    box->button(QMessageBox::Yes)->click();
}

}  // namespace

class SaveTextTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir files_;
    std::unique_ptr<ProgramUnderTest> program_;
    std::unique_ptr<ModalRobot> robot_;

    TForm1& Form() { return program_->form; }

    // A text with the characters of Windows-1252 beyond Latin-1 among its
    // letters, so that a degree-2 run made of it has some.
    QString OwnText()
    {
        const QString path = files_.filePath(QStringLiteral("zeichen.txt"));
        WriteFile(path, QStringLiteral("„Grüße“ – 5 € … ‚ja‘ – „Maß“ 3 € … ‚nö‘\n").repeated(20).toUtf8());
        return path;
    }

    // A run of degree 2 over that text, to its end.
    void MakeText()
    {
        QCOMPARE(Form().UseOwnTextFiles({OwnText()}), QString());
        Controls(Form()).ComboBox1->setCurrentIndex(2);
        program_->options.SetMaxLengthText(QStringLiteral("400"));
        robot_->ThenPress("OK");  // the end message
        Form().Button1Click();
        QVERIFY(robot_->Done());
    }

    // The save command, the dialog answered; then the box that may come.
    void Save(const QString& path, const QString& type, bool box = false)
    {
        robot_->Then([=](QWidget* w) { SaveInDialog(w, path, type); });
        if (QFileInfo::exists(path)) robot_->Then(Replace);
        if (box) robot_->ThenPress("OK");
        QVERIFY(Controls(Form()).TextSpeichern1->isEnabled());
        Controls(Form()).TextSpeichern1->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid() && files_.isValid());
        QDir::setCurrent(QUILLOR_DATA_DIR);
    }
    void init()
    {
        robot_ = std::make_unique<ModalRobot>();
        robot_->Then([](QWidget* about) { static_cast<QDialog*>(about)->accept(); });
        program_ = std::make_unique<ProgramUnderTest>(config_.path());
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        QTRY_VERIFY(!robot_->seen().empty());  // the about box
        QTRY_VERIFY(!QApplication::activeModalWidget());
        robot_->Forget();
    }
    void cleanup()
    {
        program_.reset();
        robot_.reset();
    }

    // Byte for byte in either form, over an older and longer file, and nothing
    // left beside it.
    void savesTheTextInTheFormChosen_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("cp1252");
        QTest::newRow("UTF-8 with LF") << Utf8Type << false;
        QTest::newRow("Windows-1252 with CR LF") << Cp1252Type << true;
    }
    void savesTheTextInTheFormChosen()
    {
        QFETCH(QString, type);
        QFETCH(bool, cp1252);
        MakeText();
        const QString text = Controls(Form()).Memo1->text();
        QCOMPARE(text.size(), 399);
        QVERIFY2(text.contains(u'€') || text.contains(u'„') || text.contains(u'–'), qPrintable(text));
        QTemporaryDir folder(files_.filePath(QStringLiteral("XXXXXX")));
        const QString path = folder.filePath(QStringLiteral("text.txt"));
        WriteFile(path, QByteArray(2000, 'x'));

        Save(path, type);
        QVERIFY(robot_->Done());
        const QByteArray expected = cp1252 ? InCp1252(text) + "\r\n" : text.toUtf8() + "\n";
        QVERIFY(!expected.startsWith("\r\n") && !expected.startsWith("\n"));
        QCOMPARE(ReadFile(path), expected);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"text.txt"});
        // The next save offers the same folder and form.
        robot_->Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->directory().absolutePath(), QFileInfo(path).absolutePath());
            QCOMPARE(dialog->selectedNameFilter(), type);
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                     QStringLiteral("Quillor-Grad-2.txt"));
            dialog->reject();
        });
        Controls(Form()).TextSpeichern1->trigger();
        QVERIFY(robot_->Done());
        QCOMPARE(ReadFile(path), expected);
    }

    // While a run is held, the text so far is saved, and the run then goes on
    // (to its end at once: its length is cut to one).
    void aPausedRunSavesTheTextSoFar()
    {
        TForm1& f = Form();
        QTemporaryDir folder(files_.filePath(QStringLiteral("XXXXXX")));
        const QString path = folder.filePath(QStringLiteral("halb.txt"));
        QString atPause;
        bool enabledWhileRunning = true;
        Script s;
        s.When([&] { return Controls(f).Memo1->length() > 20; }, [&] {
            enabledWhileRunning = Controls(f).TextSpeichern1->isEnabled();
            Controls(f).Button2->click();
        });
        s.When([&] { return f.Engine().RunState() == rsPaused; }, [&] {
            atPause = Controls(f).Memo1->text();
            Save(path, Utf8Type);
        });
        s.Then([&] {
            robot_->ThenPress("OK");  // the end message
            program_->options.SetMaxLengthText(QStringLiteral("1"));
            Controls(f).Button2->click();
        });
        s.Start(5);
        Controls(f).ComboBox1->setCurrentIndex(12);
        program_->options.SetMaxLengthText(QStringLiteral("100000000"));
        f.Button1Click();
        QVERIFY(s.Done());
        QVERIFY(robot_->Done());
        QVERIFY(!enabledWhileRunning);
        QVERIFY(atPause.size() > 20);
        QCOMPARE(ReadFile(path), atPause.toUtf8() + "\n");
        QCOMPARE(f.Engine().RunState(), rsReady);
        QVERIFY(Controls(f).Memo1->text().startsWith(atPause));
    }

    // A folder that may not be written: the box names the whole path and says
    // the file is as it was; it is, and nothing was left beside it.
    void aFileThatCannotBeWrittenStaysAsItWas()
    {
        MakeText();
        QVERIFY(!Controls(Form()).Memo1->text().isEmpty());
        QTemporaryDir folder(files_.filePath(QStringLiteral("XXXXXX")));
        const QString path = folder.filePath(QStringLiteral("alt.txt"));
        WriteFile(path, "der alte Text");
        QVERIFY(::chmod(QFile::encodeName(files_.path()).constData(), 0755) == 0);  // for "nobody" to reach it
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0555) == 0);
        {
            const quillor::test::Unprivileged asNobody;
            Save(path, Cp1252Type, true);
            QVERIFY(robot_->Done());
        }
        ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
        const ModalRobot::Seen& box = robot_->seen().back();
        QCOMPARE(box.title, QStringLiteral("Quillor 1.0"));
        QCOMPARE(box.text, QStringLiteral("Der Text kann nicht nach „%1“ geschrieben werden: Sie dürfen dort nicht "
                                          "schreiben. Die Datei ist unverändert.")
                               .arg(path));
        QCOMPARE(ReadFile(path), QByteArray("der alte Text"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"alt.txt"});
    }
};

QTEST_MAIN(SaveTextTest)
#include "savetext_test.moc"
