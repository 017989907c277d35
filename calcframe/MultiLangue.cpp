// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/MultiLangue.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

#include "calcframe/application.h"
#include "calcframe/core/multilangue.h"
#include "calcframe/edits.h"
#include "calcframe/widgets.h"

namespace calcframe {

namespace {

// A line whose property does not fit the control it names.
class ENoProperty : public korvane::Exception {
public:
    ENoProperty() : korvane::Exception("Propriété introuvable") {}
};

// Qt breaks lines at a line feed alone; a carriage return before it would show as a stray mark.
QString Shown(const QString& text)
{
    QString shown = text;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::vector<std::string> StdList(const QStringList& list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

// The lines of a multi-line text box, counted as its users see them: no text is no line, and a
// final line feed ends the last line rather than starting another.
QStringList TextLines(const QString& text)
{
    QStringList lines = text.split(QChar('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Entry n of a list of texts held by a control, the list growing as SetListItem makes it.
void SetGrowingList(const QStringList& current, const QString& text, int n,
                    const std::function<void(qsizetype, const QString&)>& setEntry,
                    const std::function<void(const QString&)>& append)
{
    std::vector<std::string> list = StdList(current);
    korvane::SetListItem(list, text.toStdString(), n);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString entry = QString::fromStdString(list[i]);
        const auto index = static_cast<qsizetype>(i);
        if (index >= current.size())
            append(entry);
        else if (entry != current[index])
            setEntry(index, entry);
    }
}

// Line n of a multi-line text box; a text that holds line breaks becomes several lines.
template <class Box>
void SetTextLine(Box* box, const QString& text, int n)
{
    std::vector<std::string> list = StdList(TextLines(box->toPlainText()));
    korvane::SetListItem(list, text.toStdString(), n);
    QStringList lines;
    for (const std::string& line : list)
        lines << QString::fromStdString(line);
    box->setPlainText(Shown(lines.join(QChar('\n'))));
}

// Entry n of a list whose entries are controls of their own: only an existing one is renamed.
void CheckExisting(int n, qsizetype count)
{
    if (n < 0 || n >= count)
        throw korvane::Exception("Indice de liste hors limites (" + std::to_string(n) + ")");
}

void SetListEntry(QObject* component, char letter, const QString& text, int n)
{
    switch (letter) {
    case 'M':
        if (auto* box = qobject_cast<QPlainTextEdit*>(component))
            return SetTextLine(box, text, n);
        if (auto* box = qobject_cast<QTextEdit*>(component))
            return SetTextLine(box, text, n);
        break;
    case 'C':
        if (auto* combo = qobject_cast<QComboBox*>(component)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            SetGrowingList(
                items, Shown(text), n, [&](qsizetype i, const QString& s) { combo->setItemText(int(i), s); },
                [&](const QString& s) { combo->addItem(s); });
            return;
        }
        break;
    case 'L':
        if (auto* list = qobject_cast<QListWidget*>(component)) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
            SetGrowingList(
                items, Shown(text), n, [&](qsizetype i, const QString& s) { list->item(int(i))->setText(s); },
                [&](const QString& s) { list->addItem(s); });
            return;
        }
        break;
    case 'R':
        if (auto* group = qobject_cast<QGroupBox*>(component)) {
            const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            CheckExisting(n, radios.size());
            radios[n]->setText(Shown(text));
            return;
        }
        break;
    case 'T':
        if (auto* tabs = qobject_cast<QTabWidget*>(component)) {
            CheckExisting(n, tabs->count());
            tabs->setTabText(n, Shown(text));
            return;
        }
        if (auto* bar = qobject_cast<QTabBar*>(component)) {
            CheckExisting(n, bar->count());
            bar->setTabText(n, Shown(text));
            return;
        }
        break;
    default:
        return;  // a letter that names no list changes nothing
    }
    throw ENoProperty();
}

// Like typing, a new text runs the field's change handling (the reset text goes to the result
// panel). It runs here rather than behind the field's own error guard, so that an error it raises
// (a translated text that is no number) is reported as the failure of the line.
void SetFieldText(TEdit* field, const QString& text)
{
    if (field->text() == text)
        return;
    const std::function<void()> change = std::move(field->OnChange);
    field->OnChange = nullptr;
    field->setText(text);
    field->OnChange = change;
    if (change)
        change();
}

void SetCaption(QObject* component, const QString& text)
{
    if (qobject_cast<TImage*>(component))
        throw ENoProperty();  // a picture, though Qt draws it with a label
    if (auto* label = qobject_cast<TLabel*>(component))
        label->SetCaption(text);
    else if (auto* plain = qobject_cast<QLabel*>(component))
        plain->setText(Shown(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(component))
        button->setText(Shown(text));
    else if (auto* field = qobject_cast<TEdit*>(component))
        SetFieldText(field, text);
    else if (auto* line = qobject_cast<QLineEdit*>(component))
        line->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(component))
        group->setTitle(Shown(text));
    else
        throw ENoProperty();
}

void SetHint(QObject* component, const QString& text)
{
    if (auto* widget = qobject_cast<QWidget*>(component))
        widget->setToolTip(Shown(text));
    else if (auto* action = qobject_cast<QAction*>(component))
        action->setToolTip(Shown(text));
    else
        throw ENoProperty();
}

// What a menu line changes: a menu item's action, or for a menu the action that shows it in its
// parent (whose text is the menu's title).
QAction* MenuAction(QObject* component)
{
    if (auto* action = qobject_cast<QAction*>(component))
        return action;
    if (auto* menu = qobject_cast<QMenu*>(component))
        return menu->menuAction();
    throw ENoProperty();
}

// The first control the owner owns, at any depth, whose name equals name but for case. Qt's own
// unnamed helper objects are never a match.
QObject* FindOwned(QObject* owner, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const QList<QObject*> owned = owner->findChildren<QObject*>();
    for (QObject* object : owned) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    }
    return nullptr;
}

void ApplyLine(QObject* owner, const korvane::TTranslationLine& line)
{
    const QString text = QString::fromStdString(line.text);
    if (line.component == "Caption" || line.component == "Hint") {
        auto* window = qobject_cast<QWidget*>(owner);
        if (!window)
            throw ENoProperty();
        if (line.component == "Caption")
            window->setWindowTitle(text);
        else
            window->setToolTip(Shown(text));
    }

    QObject* component = FindOwned(owner, QString::fromStdString(line.component));
    if (!component)
        return;
    switch (line.property) {
    case korvane::TLineProperty::lpCaption: return SetCaption(component, text);
    case korvane::TLineProperty::lpHint: return SetHint(component, text);
    case korvane::TLineProperty::lpMenuCaption: return MenuAction(component)->setText(Shown(text));
    case korvane::TLineProperty::lpMenuHint: return MenuAction(component)->setStatusTip(Shown(text));
    case korvane::TLineProperty::lpListEntry: return SetListEntry(component, line.listLetter, text, line.listEntry);
    case korvane::TLineProperty::lpNone: throw ENoProperty();
    case korvane::TLineProperty::lpOther: return;  // any other property changes nothing
    }
}

}  // namespace

TtovkML::TtovkML(QObject* owner) : QObject(owner)
{
    if (korvane::LanguageIndex() > 0)
        TranslateComponent(owner);
}

TtovkML::~TtovkML() = default;

void TranslateComponent(QObject* owner)
{
    const std::int32_t language = korvane::LanguageIndex();
    if (!owner || language < 1 || language > korvane::kMaxLanguage)
        return;  // only a language file sets the index, and it takes no other value
    const std::string window = korvane::WindowKeyName(owner->objectName().toStdString());
    const std::vector<std::string>& lines = korvane::TranslationLines();
    const std::size_t count = lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        if (!korvane::LineNamesWindow(line, window))
            continue;
        try {
            ApplyLine(owner, korvane::ParseTranslationLine(line, language));
        } catch (...) {
            Guarded([&] {
                Application().ShowMessage(QString::number(i) + QChar('=') +
                                          QString::fromStdString(korvane::ReportedLine(line)));
            });
        }
    }
}

void LoadProgramLanguage()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    Guarded([] {
        const QString program = QCoreApplication::applicationFilePath();
        // Until the window names the program, the boxes of the language file and of its lines are
        // captioned with the program's file name.
        if (Application().Title().isEmpty())
            Application().SetTitle(QFileInfo(program).completeBaseName());
        try {
            korvane::LoadLanguageFile(korvane::LanguageFilePath(program.toStdString()));
        } catch (const korvane::ELanguageFile& error) {
            Application().ShowMessage(QString::fromStdString(error.Message()));
        }
    });
}

}  // namespace calcframe
