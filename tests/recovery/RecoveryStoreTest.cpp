// The recovery folder: sessions and their locks, entries written and rewritten, documents found
// after an editor went without ending normally, damaged files set aside.
#include "shell/core/Recovery.h"
#include "support/TestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process id that no running process has: a child that has ended and been reaped.
qint64 DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

const TRecoveryInfo kOpened{QStringLiteral("Adder=4 Ä"),
                            QStringLiteral("/home/u/Projects/Adder=4 Ä.wbk"), dsOpen};
const TRecoveryInfo kNew{QStringLiteral("New 2"), QString(), dsNew};

class RecoveryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    int Keys[4] = {}; // addresses that stand for documents

    QString Folder() const { return Temp.path() + QStringLiteral("/Recovery"); }
    std::unique_ptr<TRecoveryStore> NewStore() const {
        return std::make_unique<TRecoveryStore>(Folder());
    }
    static QStringList Files(const QString& folder, const QString& pattern) {
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }
    QStringList Sessions() const {
        return QDir(Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // How an editor can go without ending normally.
    enum class TEnd {
        Killed, // its lock file stays, naming a process that is gone
        NoLock, // its lock file is gone too (the window went without Close All)
    };
    // The editor of `store` goes that way; returns its session folder.
    static QString End(std::unique_ptr<TRecoveryStore>& store, TEnd end) {
        const QString session = store->SessionPath();
        store.reset();
        if (end == TEnd::Killed) {
            const QByteArray lock = QByteArray::number(DeadPid()) + "\nwirebook\n" +
                                    QSysInfo::machineHostName().toUtf8() + '\n' +
                                    QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
                                    '\n';
            EXPECT_TRUE(
                WriteAll(session + QLatin1Char('/') + TRecoveryStore::LockFileName(), lock));
        }
        return session;
    }
    // A session of a killed editor holding kOpened and kNew.
    QString DeadSession(const QByteArray& opened = "opened circuit",
                        const QByteArray& fresh = "new circuit") {
        auto writer = NewStore();
        EXPECT_TRUE(writer->Write(&Keys[0], kOpened, opened));
        EXPECT_TRUE(writer->Write(&Keys[1], kNew, fresh));
        return End(writer, TEnd::Killed);
    }
};

TEST_F(RecoveryStoreTest, DocumentsAreFoundOnlyOnceTheirEditorHasGone) {
    for (TEnd end : {TEnd::Killed, TEnd::NoLock}) {
        SCOPED_TRACE(int(end));
        auto writer = NewStore();
        ASSERT_TRUE(writer->Write(&Keys[0], kOpened, "opened circuit"));
        ASSERT_TRUE(writer->Write(&Keys[1], kNew, QByteArray("new\0circuit", 11)));
        const QString session = writer->SessionPath();
        ASSERT_TRUE(session.startsWith(Folder() + QLatin1Char('/')));

        // While the writer runs, another editor sees nothing and touches nothing, however long
        // the writer has been running.
        QFile lockFile(session + QLatin1Char('/') + TRecoveryStore::LockFileName());
        ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                         QFileDevice::FileModificationTime));
        lockFile.close();
        auto reader = NewStore();
        EXPECT_TRUE(reader->TakeOverDeadSessions().empty());
        reader->ReleaseDeadSessions();
        EXPECT_EQ(Files(session, "*.wbk").size(), 2);

        End(writer, end);
        const std::vector<TRecoveredDoc> found = reader->TakeOverDeadSessions();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_FALSE(found[0].Damaged);
        EXPECT_EQ(found[0].Info, kOpened);
        EXPECT_EQ(found[0].Circuit, QByteArray("opened circuit"));
        EXPECT_FALSE(found[1].Damaged);
        EXPECT_EQ(found[1].Info, kNew);
        EXPECT_EQ(found[1].Circuit, QByteArray("new\0circuit", 11));

        for (const TRecoveredDoc& d : found)
            EXPECT_TRUE(reader->Discard(d));
        reader->ReleaseDeadSessions();
        EXPECT_FALSE(QFileInfo::exists(session));
    }
    EXPECT_TRUE(Sessions().isEmpty());
}

TEST_F(RecoveryStoreTest, ASessionTakenOverIsNotOfferedToAnEditorStartingAtTheSameTime) {
    const QString session = DeadSession();
    auto first = NewStore();
    auto second = NewStore();
    const std::vector<TRecoveredDoc> found = first->TakeOverDeadSessions();
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(second->TakeOverDeadSessions().empty());
    // Declining one keeps the other: the folder stays and is found again later.
    EXPECT_TRUE(first->Discard(found[1]));
    first->ReleaseDeadSessions();
    ASSERT_TRUE(QFileInfo::exists(session));
    const std::vector<TRecoveredDoc> again = second->TakeOverDeadSessions();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Info, kOpened);
}

TEST_F(RecoveryStoreTest, RewritingKeepsOneEntryAndANewDescriptionReplacesIt) {
    auto writer = NewStore();
    ASSERT_TRUE(writer->Write(&Keys[0], kNew, "first"));
    const QString firstPath = writer->DataPathOf(&Keys[0]);
    ASSERT_TRUE(writer->Write(&Keys[0], kNew, "second"));
    EXPECT_EQ(writer->DataPathOf(&Keys[0]), firstPath);
    EXPECT_EQ(ReadAll(firstPath), QByteArray("second"));
    EXPECT_EQ(Files(writer->SessionPath(), "*.json").size(), 1);

    // Saved under a name: the document's entry is a new one, and the old one is gone.
    const TRecoveryInfo saved{QStringLiteral("Named"), Temp.path() + "/Named.wbk", dsOpen};
    ASSERT_TRUE(writer->Write(&Keys[0], saved, "second"));
    EXPECT_NE(writer->DataPathOf(&Keys[0]), firstPath);
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_EQ(Files(writer->SessionPath(), "*.wbk").size(), 1);
    EXPECT_EQ(Files(writer->SessionPath(), "*.json").size(), 1);

    End(writer, TEnd::Killed);
    auto reader = NewStore();
    const std::vector<TRecoveredDoc> found = reader->TakeOverDeadSessions();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Info, saved);
    EXPECT_EQ(found[0].Circuit, QByteArray("second"));
}

TEST_F(RecoveryStoreTest, RemoveAndCloseSessionLeaveNothingBehind) {
    auto writer = NewStore();
    EXPECT_TRUE(writer->SessionPath().isEmpty()); // nothing on disk before the first write
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    ASSERT_TRUE(writer->Write(&Keys[0], kOpened, "a"));
    ASSERT_TRUE(writer->Write(&Keys[1], kNew, "b"));
    const QString session = writer->SessionPath();
    const QString removed = writer->DataPathOf(&Keys[0]);
    writer->Remove(&Keys[0]);
    EXPECT_FALSE(writer->Has(&Keys[0]));
    EXPECT_FALSE(QFileInfo::exists(removed));
    EXPECT_EQ(Files(session, "*").size(), 3); // the other entry's two files and the lock
    writer->Remove(&Keys[2]);                 // no entry: nothing happens
    writer->CloseSession();
    EXPECT_FALSE(QFileInfo::exists(session));
    EXPECT_TRUE(QFileInfo::exists(Folder()));
    writer.reset();
    auto reader = NewStore();
    EXPECT_TRUE(reader->TakeOverDeadSessions().empty());
}

struct DamageCase {
    const char* Name;
    const char* Info; // the description's new bytes; nullptr removes it
};

class RecoveryDamageTest : public RecoveryStoreTest,
                           public ::testing::WithParamInterface<DamageCase> {};

TEST_P(RecoveryDamageTest, ADamagedEntryIsSetAsideAndNeverDeleted) {
    const QString session = DeadSession("the circuit");
    const QString info = session + "/1.json";
    ASSERT_TRUE(QFileInfo::exists(info));
    if (GetParam().Info)
        ASSERT_TRUE(WriteAll(info, GetParam().Info));
    else
        ASSERT_TRUE(QFile::remove(info));

    auto reader = NewStore();
    std::vector<TRecoveredDoc> found = reader->TakeOverDeadSessions();
    ASSERT_EQ(found.size(), 2u);
    ASSERT_TRUE(found[0].Damaged);
    EXPECT_FALSE(found[1].Damaged);
    const QString moved = reader->SetAside(found[0]);
    EXPECT_EQ(QFileInfo(moved).dir().absolutePath(),
              QDir(Folder() + "/" + TRecoveryStore::DamagedFolderName()).absolutePath());
    EXPECT_EQ(ReadAll(moved), QByteArray("the circuit"));
    EXPECT_EQ(Files(QFileInfo(moved).absolutePath(), "*").size(), GetParam().Info ? 2 : 1);
    EXPECT_TRUE(reader->Discard(found[1]));
    reader->ReleaseDeadSessions();
    EXPECT_FALSE(QFileInfo::exists(session));

    // The damaged folder is no session: nothing is offered, nothing there is touched.
    auto next = NewStore();
    EXPECT_TRUE(next->TakeOverDeadSessions().empty());
    next->ReleaseDeadSessions();
    EXPECT_EQ(ReadAll(moved), QByteArray("the circuit"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryDamageTest,
    ::testing::Values(DamageCase{"NotJson", "{\"name\": \"A\", \"pa"},
                      DamageCase{"UnknownState", "{\"name\":\"A\",\"path\":\"\",\"state\":\"x\"}"},
                      DamageCase{"OpenWithoutPath",
                                 "{\"name\":\"A\",\"path\":\"\",\"state\":\"open\"}"},
                      DamageCase{"NoDescription", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RecoveryStoreTest, SettingAsideTwiceNeverOverwritesWhatWasSetAsideBefore) {
    const QString session = DeadSession("old");
    // The same session folder name and entry number again, after the first was set aside.
    auto reader = NewStore();
    std::vector<TRecoveredDoc> found = reader->TakeOverDeadSessions();
    ASSERT_EQ(found.size(), 2u);
    const QString first = reader->SetAside(found[0]);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(WriteAll(session + "/1.wbk", "new"));
    ASSERT_TRUE(WriteAll(
        session + "/1.json",
        ReadAll(QFileInfo(first).path() + "/" + QFileInfo(first).completeBaseName() + ".json")));
    found = reader->TakeOverDeadSessions(); // its lock is still held: nothing new
    EXPECT_TRUE(found.empty());
    reader->ReleaseDeadSessions();
    found = reader->TakeOverDeadSessions();
    ASSERT_EQ(found.size(), 2u);
    const QString second = reader->SetAside(found[0]);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadAll(first), QByteArray("old"));
    EXPECT_EQ(ReadAll(second), QByteArray("new"));
}

TEST_F(RecoveryStoreTest, ADescriptionWithoutItsCircuitHoldsNothingToRestore) {
    // The editor went after writing a description and before its circuit was complete.
    const QString session = DeadSession();
    ASSERT_TRUE(QFile::remove(session + "/1.wbk"));
    ASSERT_TRUE(QFile::remove(session + "/2.wbk"));
    auto reader = NewStore();
    EXPECT_TRUE(reader->TakeOverDeadSessions().empty());
    reader->ReleaseDeadSessions();
    EXPECT_FALSE(QFileInfo::exists(session));
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeIsReportedAndWritesNothing) {
    ASSERT_TRUE(WriteAll(Folder(), "a file where the folder should be"));
    auto writer = NewStore();
    QString error;
    EXPECT_FALSE(writer->Write(&Keys[0], kNew, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writer->Has(&Keys[0]));
    EXPECT_EQ(ReadAll(Folder()), QByteArray("a file where the folder should be"));
    writer->CloseSession(); // nothing to close
}

} // namespace
