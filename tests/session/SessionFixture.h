// What the tests of the session's rooms share: the program's real model,
// setup options, editor and tree over a temporary folder, the dialogs
// answered from scripts, and the main window as the program first shows it
// (SessionTest), or with a new multi-system project (SystemsTest).
#pragma once

#include "ProjectSession.h"
#include "../files/StoreTestSupport.h"
#include "DiskFaults.h"
#include "RegOptionsStore.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"
#include "WexShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const TFileDialogRequest& r, std::ostream* os)
{
    *os << "{\"" << r.Title.toStdString() << "\", \"" << r.Filter.toStdString() << "\", \""
        << r.InitialFolder.toStdString() << "\", \"" << r.FileName.toStdString() << "\"}";
}

inline const QString Examples = QStringLiteral(DORLIX_DATA_DIR "/examples/");

// File dialogs answered from queues; every request is kept.
class TScriptedFileDialogs : public IFileDialogs {
public:
    std::vector<TFileDialogRequest> OpenRequests, SaveRequests;
    std::deque<std::optional<QString>> OpenAnswers, SaveAnswers;

    std::optional<QString> OpenFile(const TFileDialogRequest& r) override { return Answer(OpenRequests, OpenAnswers, r); }
    std::optional<QString> SaveFile(const TFileDialogRequest& r) override { return Answer(SaveRequests, SaveAnswers, r); }

private:
    static std::optional<QString> Answer(std::vector<TFileDialogRequest>& asked,
                                         std::deque<std::optional<QString>>& answers, const TFileDialogRequest& r)
    {
        asked.push_back(r);
        std::optional<QString> a;
        if (!answers.empty()) {
            a = std::move(answers.front());
            answers.pop_front();
        }
        return a;
    }
};

// The application-select dialog operated by a test: each show runs the next
// script of clicks against the model.
class TScriptedAppSelect : public IAppSelectDialog {
public:
    std::deque<std::function<void(TAppSelectModel&)>> Scripts;
    int Shown = 0;
    void Execute(TAppSelectModel& model) override
    {
        ++Shown;
        if (!Scripts.empty()) {
            Scripts.front()(model);
            Scripts.pop_front();
        }
    }
};

// The setup dialog operated by a test: each show records the page and what
// the dialog showed, runs the next script against the model and gives its
// answer ("&OK" true, "&Cancel" false).
class TScriptedSetup : public ISetupDialog {
public:
    struct TShown {
        TMultipModel::TPage Page;
        std::array<bool, 4> Currency;
        bool AutoPowerUnit;
        QString PreparedBy;
    };
    std::vector<TShown> Shown;
    std::deque<std::pair<std::function<void(TMultipModel&)>, bool>> Scripts;

    bool Execute(TMultipModel& model) override
    {
        Shown.push_back({model.ActivePage, model.Cur, model.L4.Checked, model.PrBy.Text});
        if (Scripts.empty())
            return false;
        auto [script, accepted] = Scripts.front();
        Scripts.pop_front();
        if (script)
            script(model);
        return accepted;
    }
};

inline TShownMessage Box(const QString& text, TSessionMessageKind kind, TSessionButtons buttons = {TSessionButton::Ok})
{
    return {text, kind, std::move(buttons)};
}
inline const TShownMessage Saved = Box(ProjectSavedText, TSessionMessageKind::Information);
inline const TShownMessage SaveQuestion =
    Box(SaveActiveProjectText, TSessionMessageKind::Confirmation,
        {TSessionButton::Yes, TSessionButton::No, TSessionButton::Cancel});

class SessionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    std::unique_ptr<TVarG5Globals> g = std::make_unique<TVarG5Globals>(QLocale::c());
    TSnapshotOptionsStore store{false};
    TEditorFields fields;
    std::unique_ptr<TMultipModel> setup;
    Inv_Array catalog;
    TScriptedDialogs dialogs;
    TScriptedFileDialogs files;
    TScriptedAppSelect appSelect;
    TScriptedSetup setupDialog;
    std::unique_ptr<TResultSummary> results;
    std::unique_ptr<TSystemEditor> editor;
    std::unique_ptr<TSystemsTree> tree;
    TBackstageGalleryModel recentDocuments, currentFolder, recentPaths;
    TRecentDocumentsController recent{recentDocuments, currentFolder, recentPaths};
    std::unique_ptr<TProjectSession> session;

    // The main window as the program creates and first shows it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(g->Created());
        g->ProgramFolder = dir.path();
        setup = std::make_unique<TMultipModel>(*g, store, &fields, TFeatureQuery{}, [] {});
        g->Prm.SetOwner(poMainWindow, &fields);
        ASSERT_EQ(g->Prm.Setup(), std::nullopt);
        setup->Load_Opt2();
        results = std::make_unique<TResultSummary>(TFeatureQuery{});
        editor = std::make_unique<TSystemEditor>(*g, fields, *setup, catalog, dialogs, *results);
        editor->Set_Fields(TFieldsMode::Show);
        tree = std::make_unique<TSystemsTree>(*g, dialogs, *results);
        session = std::make_unique<TProjectSession>(TProjectSessionParts{
            *g, *setup, store, fields, *editor, *tree, *results, recent, dialogs, files, appSelect, TFeatureQuery{},
            &setupDialog});
        session->LifeCycle().LoadProjectPath();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // An example project copied into the temporary folder.
    QString Example(const QString& name)
    {
        const QString to = Path(name);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(Examples + name, to));
        QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return to;
    }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QStringList RecentDocuments() const
    {
        QStringList paths;
        for (const TBackstageGalleryItem& item : recentDocuments.Items())
            paths << item.Hint;
        return paths;
    }
    // Opens a file with nothing asked; the boxes shown are forgotten.
    void Open(const QString& file)
    {
        ASSERT_TRUE(session->LifeCycle().OpenProjectFile(file, false));
        dialogs.Shown.clear();
    }
};

class SystemsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        appSelect.Scripts = {[](TAppSelectModel& m) { m.Start2Click(); }};
        store.WriteBoolean("PROGRAM", "L2", false);
        ASSERT_TRUE(session->LifeCycle().NewProject());
        ASSERT_EQ(session->Steps().Step3View(), TStep3View::Overview);
    }
    // The editor's "&Add System" with a description and a motor power.
    bool Add(const QString& name, int hp)
    {
        session->Systems().AddSystemClick();
        EXPECT_EQ(session->Steps().Step3View(), TStep3View::Editor);
        EXPECT_EQ(session->Steps().ButtonBar(), TButtonBar::AddSystem);
        fields.SystemIndentification.Text = name;
        fields.ParameterEdit(8)->SetText(QString::number(hp));
        return session->Systems().AddSystem();
    }
    QStringList TreeOrder()
    {
        QStringList titles;
        for (const int32_t i : tree->BuildReportOrder())
            titles << tree->GetSystemTitle(i);
        return titles;
    }
};
