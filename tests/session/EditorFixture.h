// What the tests of the system editor and its rooms share: the real
// parameter table, setup options, project analysis, result summary and the
// shipped drive catalog, put together as the main window creates them.
#pragma once

#include "DriveInformation.h"
#include "KeyFilters.h"
#include "ScriptedDialogs.h"
#include "SnapshotOptionsStore.h"
#include "SystemEditor.h"
#include "WexEnergyFeatures.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline const std::filesystem::path ShippedCatalog = std::filesystem::path(DORLIX_DATA_DIR) / "TQ5000.DRLDX5KZ";

class EditorTest : public ::testing::Test {
protected:
    TWexScopedNumberFormat english{TWexNumberFormat{}};
    std::unique_ptr<TVarG5Globals> g = std::make_unique<TVarG5Globals>(QLocale::c());
    TSnapshotOptionsStore store{false};
    TEditorFields fields;
    std::map<int, bool> features; // overrides of the build's switches
    TFeatureQuery featureDisabled = [this](int n) {
        const auto it = features.find(n);
        return it != features.end() ? it->second : FeatureDisabled(n);
    };
    std::unique_ptr<TMultipModel> setup;
    Inv_Array catalog;
    TScriptedDialogs dialogs;
    std::unique_ptr<TResultSummary> results;
    std::unique_ptr<TSystemEditor> editor;

    void SetUp() override { ASSERT_TRUE(g->Created()); }

    // The main window as the program creates it: the setup dialog, the
    // parameter table bound to the fields, the options of a first start.
    TSystemEditor& Editor()
    {
        setup = std::make_unique<TMultipModel>(*g, store, &fields, featureDisabled, [] {});
        g->Prm.SetOwner(poMainWindow, &fields);
        EXPECT_EQ(g->Prm.Setup(), std::nullopt);
        setup->Load_Opt2();
        results = std::make_unique<TResultSummary>(featureDisabled);
        editor = std::make_unique<TSystemEditor>(*g, fields, *setup, catalog, dialogs, *results, featureDisabled);
        editor->Set_Fields(TFieldsMode::Show);
        return *editor;
    }
    // A new program with the features as they are now.
    void Restart()
    {
        editor.reset();
        results.reset();
        setup.reset();
        fields = TEditorFields{};
        g = std::make_unique<TVarG5Globals>(QLocale::c());
        Editor();
    }
    void LoadShippedCatalog()
    {
        const TDriveCatalogReadResult r = ReadDriveCatalogFile(ShippedCatalog, TDriveCatalogReadMode::Load, catalog);
        ASSERT_TRUE(r.Success) << r.Message << " " << r.Reason;
        ASSERT_FALSE(catalog.Drives.empty());
    }
    QString Text(int n) const { return fields.ParameterEdit(n)->Text(); }
    void Type(int n, const QString& text) { fields.ParameterEdit(n)->SetText(text); }
    void TypeDutyCycle(const std::array<int, 10>& flow, const std::array<int, 10>& time, unsigned peakMask = 0)
    {
        for (int i = 1; i <= 10; ++i) {
            Type(25 + i, QString::number(flow[static_cast<std::size_t>(i - 1)]));
            Type(15 + i, QString::number(time[static_cast<std::size_t>(i - 1)]));
            fields.PeakSelect[i].Checked = (peakMask >> (i - 1)) & 1U;
        }
    }
    TWexEnergySystemAnalysis& Slot(int i) { return *g->ProjectAnalysis.Items(i); }
};

inline const std::array<int, 10> FanFlow{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
inline const std::array<int, 10> FanTime{0, 3, 9, 21, 23, 23, 16, 5, 0, 0};
