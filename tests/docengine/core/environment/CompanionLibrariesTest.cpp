// Binding the companion libraries. The binding is process-wide and lasts
// until the process ends, so every scenario runs in a child process of its
// own; the child exits 1 when one of its expectations failed, and the parent
// then reads the calls the test builds of the libraries recorded.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/QuibAdvSecurityContext.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "platform/ui/HeadlessUi.h"
#include "tests/docengine/core/environment/CompanionTestSupport.h"

namespace quib {
namespace {

using testing::CompanionFolder;
using Lines = std::vector<std::string>;

// Ends a child: status 1, with its failures on standard error for the
// parent's report, when an expectation failed in it.
[[noreturn]] void ExitChild() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed()) std::cerr << part.file_name() << ":" << part.line_number() << ": " << part.message() << "\n";
  }
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Runs the scenario in a child process and expects it to finish cleanly.
template <class Scenario>
void ExpectInChild(Scenario scenario) {
  EXPECT_EXIT(
      {
        scenario();
        ExitChild();
      },
      ::testing::ExitedWithCode(0), "");
}

// What every child does first: fatal reports go to standard error, the
// libraries are looked for in `folder` and the test builds trace into it.
void UseFolder(const CompanionFolder& folder, std::string libraryPath = {}) {
  static platform::HeadlessUi ui("Dezozoro", &std::cerr);
  platform::InstallUi(&ui);
  ::setenv("QUIB_COMPANION_TRACE_FILE", folder.TraceFile().c_str(), 1);
  QuibEnvironment().LibraryPath = libraryPath.empty() ? folder.Libraries().string() : libraryPath;
}

template <class Use>
std::optional<EQuibError> Raised(Use use) {
  try {
    use();
  } catch (const EQuibError& e) {
    return e;
  }
  return std::nullopt;
}

void ExpectError(const std::optional<EQuibError>& error, int errorNo, const std::string& param) {
  ASSERT_TRUE(error.has_value()) << "no error raised";
  EXPECT_EQ(error->ErrorNo(), errorNo) << error->what();
  EXPECT_EQ(error->Param1(), param);
}

std::string FileOfEntry(const void* entry) {
  Dl_info info{};
  return ::dladdr(entry, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

TEST(CompanionBinding, InstalledLibrariesBindFromAFolderWithoutTrailingSeparator) {
  CompanionFolder folder;
  folder.AddAllInstalled();
  ExpectInChild([&] {
    UseFolder(folder);
    ASSERT_NE(QuibEnvironment().LibraryPath.back(), '/');
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibLib), TCompanionLibraryState::Unbound);

    const TQuibLibEntries& first = LoadQuibLib();
    const TQuibLibEntries& second = LoadQuibLib();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(FileOfEntry(reinterpret_cast<const void*>(first.QuibLib_LoadImage)),
              (folder.Libraries() / "QuibLib.so").string());
    EXPECT_NE(LoadQuibAdvFeatures().QuibAdvFeatures_BarcodeSetParams, nullptr);
    EXPECT_NE(LoadQuibAdvSecurity().QuibAdvSecurity_SetSignature, nullptr);
    for (auto library : {TCompanionLibrary::QuibLib, TCompanionLibrary::QuibAdvFeatures,
                         TCompanionLibrary::QuibAdvSecurity}) {
      EXPECT_EQ(CompanionLibraryState(library), TCompanionLibraryState::Bound);
    }
  });
}

TEST(CompanionBinding, EachLibraryIsInitializedOnceAndClosedInOrderAtProcessEnd) {
  CompanionFolder folder;
  folder.AddAllTraced();
  ExpectInChild([&] {
    // A component made before the libraries were bound outlives the module
    // end: its context ended with the library and is not ended again.
    static TQuibAdvSecurityContext early;
    UseFolder(folder);
    LoadQuibLib();
    LoadQuibLib();
    LoadQuibAdvFeatures();
    LoadQuibAdvFeatures();
    LoadQuibAdvSecurity(&early);
    // One made afterwards is destroyed at exit while the library still works.
    static TQuibAdvSecurityContext late;
    LoadQuibAdvSecurity(&late);
    {
      TQuib component;
      TQuibAdvSecurityContext& context = component.hQuibAdvSecurityManager;
      LoadQuibAdvSecurity(&context);
      const QuibSecurityContext handle = context.Handle();
      LoadQuibAdvSecurity(&context);  // the context is opened once per component
      EXPECT_EQ(context.Handle(), handle);
      EXPECT_NE(handle, early.Handle());
      EXPECT_NE(handle, late.Handle());
      EXPECT_NE(handle, 0u);
    }
    LoadQuibAdvSecurity();
  });
  EXPECT_EQ(folder.Trace(), (Lines{
                                "QuibLib_LibInit",
                                "QuibAdvFeatures_LibInit",
                                "QuibAdvFeatures2_GetVersion",
                                "QuibAdvSecurity_LibInit",
                                "QuibAdvSecurity_DocInit",
                                "QuibAdvSecurity_DocInit",
                                "QuibAdvSecurity_DocInit",
                                "QuibAdvSecurity_DocEnd",  // the component, destroyed
                                "QuibAdvSecurity_DocEnd",  // the late one, at exit
                                "QuibAdvFeatures_LibClose",
                                "QuibAdvSecurity_LibClose",
                                "QuibLib_LibClose",
                            }));
}

TEST(CompanionBinding, AnotherVersionEndsTheProcessWithTheFatalReport) {
  CompanionFolder folder;
  folder.AddVariant("wrong-version", {"QuibLib"});
  EXPECT_EXIT(
      {
        UseFolder(folder);
        LoadQuibLib();
      },
      ::testing::ExitedWithCode(FatalErrorExitStatus),
      "Fatal error#030\\][^I]*Invalid version for library: QuibLib\\.so");
  // The library that answered was closed; nothing was left bound to close at exit.
  EXPECT_EQ(folder.Trace(), (Lines{"QuibLib_LibInit", "QuibLib_LibClose"}));
}

TEST(CompanionBinding, RefusedInitializationEndsTheProcessWithTheFatalReport) {
  CompanionFolder folder;
  folder.AddVariant("refused", {"QuibLib"});
  EXPECT_EXIT(
      {
        UseFolder(folder);
        LoadQuibLib();
      },
      ::testing::ExitedWithCode(FatalErrorExitStatus),
      "Fatal error#082\\][^B]*Bad software installation: QuibLib\\.so");
  EXPECT_EQ(folder.Trace(), (Lines{"QuibLib_LibInit"}));

  // The advanced features decline a second file of another version.
  CompanionFolder mixed;
  mixed.AddVariant("traced", {"QuibAdvFeatures1"});
  mixed.AddVariant("wrong-version", {"QuibAdvFeatures2"});
  EXPECT_EXIT(
      {
        UseFolder(mixed);
        LoadQuibAdvFeatures();
      },
      ::testing::ExitedWithCode(FatalErrorExitStatus),
      "Fatal error#082\\][^B]*Bad software installation: QuibAdvFeatures1\\.so");
}

TEST(CompanionBinding, MissingEntryIsReportedByNameAndNoEntryIsCalled) {
  CompanionFolder folder;
  folder.AddVariant("missing-entry", {"QuibLib"});
  ExpectInChild([&] {
    UseFolder(folder);
    ExpectError(Raised(LoadQuibLib), 57, "QuibLib_LoadImage");
    // A later use reports it again instead of calling through a gap.
    ExpectError(Raised(LoadQuibLib), 57, "QuibLib_LoadImage");
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibLib), TCompanionLibraryState::Unbound);
  });
  EXPECT_EQ(folder.Trace(), Lines{});
}

TEST(CompanionBinding, MissingAndUnloadableFilesAreReportedWithTheFullName) {
  CompanionFolder folder;
  ExpectInChild([&] {
    const std::string expected = (folder.Libraries() / "QuibLib.so").string();
    UseFolder(folder);
    ExpectError(Raised(LoadQuibLib), 23, expected);
    // A trailing separator is not doubled.
    UseFolder(folder, folder.Libraries().string() + "/");
    ExpectError(Raised(LoadQuibLib), 23, expected);

    std::ofstream(expected) << "not a shared object\n";
    ExpectError(Raised(LoadQuibLib), 12, expected);
    std::filesystem::remove(expected);
    std::filesystem::create_directory(expected);
    ExpectError(Raised(LoadQuibLib), 12, expected);
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibLib), TCompanionLibraryState::Unbound);
  });
}

TEST(CompanionBinding, SecondAdvancedFeaturesFileMustLieBesideTheFirst) {
  CompanionFolder folder;
  folder.AddVariant("traced", {"QuibAdvFeatures1"});
  ExpectInChild([&] {
    UseFolder(folder);
    ExpectError(Raised(LoadQuibAdvFeatures), 23, "QuibAdvFeatures2.so");
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibAdvFeatures), TCompanionLibraryState::Unbound);
    // Once the file is there, the next use binds from the start.
    folder.AddVariant("traced", {"QuibAdvFeatures2"});
    LoadQuibAdvFeatures();
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibAdvFeatures), TCompanionLibraryState::Bound);
  });
  EXPECT_EQ(folder.Trace(), (Lines{"QuibAdvFeatures_LibInit", "QuibAdvFeatures_LibClose", "QuibAdvFeatures_LibInit",
                                   "QuibAdvFeatures2_GetVersion", "QuibAdvFeatures_LibClose"}));
}

TEST(CompanionBinding, InstalledFolderIsTheDefault) {
  ExpectInChild([] {
    EXPECT_TRUE(std::filesystem::equivalent(QuibEnvironment().LibraryPath, testing::kInstalledDir));
    LoadQuibLib();
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibLib), TCompanionLibraryState::Bound);
  });
}

TEST(CompanionBinding, NothingIsBoundOrCalledAfterTheModuleEnd) {
  CompanionFolder folder;
  folder.AddAllTraced();
  ExpectInChild([&] {
    UseFolder(folder);
    LoadQuibLib();
    UnloadCompanionLibraries();
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibLib), TCompanionLibraryState::Released);
    EXPECT_EQ(CompanionLibraryState(TCompanionLibrary::QuibAdvSecurity), TCompanionLibraryState::Released);
    ExpectError(Raised(LoadQuibLib), 0, "LoadQuibLib");
    ExpectError(Raised([] { LoadQuibAdvSecurity(); }), 0, "LoadQuibAdvSecurity");
  });
  EXPECT_EQ(folder.Trace(), (Lines{"QuibLib_LibInit", "QuibLib_LibClose"}));
}

}  // namespace
}  // namespace quib
