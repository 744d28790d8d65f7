// The fault-injecting SQLite file layer.
#include "tests/history/faulty_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace numerate::testing {

// The state is static because SQLite calls the plain functions below, which have no FaultyVfs
// object to ask. Tests and those functions therefore share one set of switches and counters.
std::atomic<bool> FaultyVfs::full_{false};
std::atomic<bool> FaultyVfs::readOnly_{false};
std::atomic<int> FaultyVfs::failedWrites_{0};
std::atomic<bool> FaultyVfs::locked_{false};
std::atomic<int> FaultyVfs::waits_{0};

namespace {

sqlite3_vfs* inner = nullptr;
sqlite3_vfs faulty{};
sqlite3_io_methods methods{};

// SQLite sees only a sqlite3_file pointer, so base must stay the first member for the casts
// between the two to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // lives right after this struct
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    const int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // A refused write never reaches the real file, so its contents stay as they were. Reads,
    // truncations and syncs still go through while the disk counts as full.
    if (FaultyVfs::full_) {
        ++FaultyVfs::failedWrites_;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
// The write-ahead log's write lock is slot 0 of its shared memory.
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only taking the exclusive lock on slot 0 is refused. Shared locks, the other slots and
    // unlocking pass through, so reading goes on and a write lock taken before the switch can
    // still be released.
    if (FaultyVfs::locked_ && offset == 0 && (flags & SQLITE_SHM_LOCK) &&
        (flags & SQLITE_SHM_EXCLUSIVE))
        return SQLITE_BUSY;
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open only when pMethods is set, so it stays null until
    // the real open has succeeded.
    file->base.pMethods = nullptr;
    // The real file's bytes follow this struct in the one block SQLite allocates, whose size is
    // szOsFile as set in the constructor.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Only opens that ask to write or create are refused. A read-only open passes, and files
    // already open are not affected.
    if (FaultyVfs::readOnly_ && (flags & (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)))
        return SQLITE_CANTOPEN;
    const int rc = inner->xOpen(inner, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // SQLite reads iVersion to learn which methods it may call: shared memory needs 2, fetching
    // needs 3. Taking the real file's number keeps it from calling a wrapper whose real method
    // does not exist.
    methods.iVersion = file->real->pMethods->iVersion;
    file->base.pMethods = &methods;
    return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return inner->xDelete(inner, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return inner->xAccess(inner, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return inner->xFullPathname(inner, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return inner->xDlOpen(inner, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    inner->xDlError(inner, n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return inner->xDlSym(inner, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
    inner->xDlClose(inner, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return inner->xRandomness(inner, n, out);
}
int SleepFor(sqlite3_vfs*, int us) {
    // SQLite's busy timeout adds up the delays it asks for instead of reading a clock. Reporting
    // the whole delay as slept therefore lets the timeout run out after the usual number of
    // retries.
    if (FaultyVfs::locked_) {
        ++FaultyVfs::waits_;
        return us;
    }
    return inner->xSleep(inner, us);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return inner->xCurrentTime(inner, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return inner->xGetLastError(inner, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return inner->xCurrentTimeInt64(inner, out);
}

}  // namespace

FaultyVfs::FaultyVfs() {
    // A new instance starts with no faults and with zero counts, whatever an earlier one left in
    // the shared state.
    full_ = false;
    readOnly_ = false;
    locked_ = false;
    failedWrites_ = 0;
    waits_ = 0;
    // Done once per process, and before the first registration: the default layer looked up here
    // must be the system's. If it were this one, every call would forward to itself without end.
    if (!inner) {
        inner = sqlite3_vfs_find(nullptr);
        methods = sqlite3_io_methods{3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};
        // The copy brings over plain values such as the longest path length. The functions are
        // then replaced one by one, so that each call hands the system's layer its own pointer and
        // not this one.
        faulty = *inner;
        faulty.zName = "numerate-faulty";
        // Room for both structs: if File took 16 bytes and the system's file 120, SQLite would
        // allocate 136 and the real file would start at byte 16.
        faulty.szOsFile = static_cast<int>(sizeof(File)) + inner->szOsFile;
        faulty.pNext = nullptr;
        faulty.xOpen = Open;
        faulty.xDelete = Delete;
        faulty.xAccess = Access;
        faulty.xFullPathname = FullPathname;
        faulty.xDlOpen = DlOpen;
        faulty.xDlError = DlError;
        faulty.xDlSym = DlSym;
        faulty.xDlClose = DlClose;
        faulty.xRandomness = Randomness;
        faulty.xSleep = SleepFor;
        faulty.xCurrentTime = CurrentTime;
        faulty.xGetLastError = GetLastError;
        faulty.xCurrentTimeInt64 = CurrentTimeInt64;
        faulty.xSetSystemCall = nullptr;
        faulty.xGetSystemCall = nullptr;
        faulty.xNextSystemCall = nullptr;
        // Version 2 ends with xCurrentTimeInt64. The system call entries belong to version 3, so
        // SQLite does not call the null pointers above.
        faulty.iVersion = 2;
    }
    // The 1 makes this the default layer, so connections opened from now on without naming a layer
    // use it. Those already open keep the layer they started with.
    sqlite3_vfs_register(&faulty, 1);
}

FaultyVfs::~FaultyVfs() {
    // The layer's structs are static and outlive this object, so a connection still open can go on
    // using them, with the faults switched off below. The two counters keep their values until the
    // next instance is made.
    sqlite3_vfs_unregister(&faulty);
    full_ = false;
    readOnly_ = false;
    locked_ = false;
}

}  // namespace numerate::testing
