// Two own texts whose words share no letter: every context of a book-method run
// over them stands inside one word or across one blank, so whatever the draws,
// the text it makes is a row of their words, and no shipped text could make
// one. The user's choice of them in the file dialog, answered by the test.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>

#include "program_fixture.h"

struct TwoOwnTexts {
    // "dog" only in the first, "crew" only in the second.
    static QStringList Words() { return {"dog", "fish", "lamb", "crew"}; }

    explicit TwoOwnTexts(const QTemporaryDir& dir) : folder(dir.path())
    {
        const QByteArray first = "dog fish lamb fish dog lamb\nlamb dog fish dog lamb fish\nfish lamb dog lamb fish dog\n";
        const QByteArray second = "crew fish lamb crew\r\nlamb crew fish lamb fish\r\nfish crew lamb crew fish\r\n";
        WriteFile(dir.filePath(names[0]), first.repeated(4));
        WriteFile(dir.filePath(names[1]), second.repeated(4));
        paths = {dir.filePath(names[0]), dir.filePath(names[1])};
    }

    // Every word of the text is one of Words(), the last perhaps cut short.
    static bool MadeOfTheirWords(const QString& text, QString* stranger)
    {
        const QStringList words = text.toLower().split(u' ');
        const QStringList theirs = Words();
        for (qsizetype i = 0; i < words.size(); ++i) {
            const bool last = i == words.size() - 1;
            const bool known = std::any_of(theirs.begin(), theirs.end(), [&](const QString& w) {
                return last ? w.startsWith(words[i]) : w == words[i];
            });
            if (!known) {
                *stranger = words[i];
                return false;
            }
        }
        return true;
    }

    QString folder;
    const QStringList names{QStringLiteral("tiere.txt"), QStringLiteral("leute.txt")};
    QStringList paths;
};

// Chooses these files of the folder in the file dialog as a user does: types
// their names, quoted, into its name field and presses "Öffnen".
inline void ChooseInFileDialog(QWidget* w, const QString& folder, const QStringList& names)
{
    auto* dialog = qobject_cast<QFileDialog*>(w);
    QVERIFY2(dialog, qPrintable(w->objectName()));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->setDirectory(folder);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    field->setText(u'"' + names.join(QStringLiteral("\" \"")) + u'"');
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which checks the names
}
