/* The extension the script tests of this folder call: one function per behaviour of the native
 * interface they check. It is built as a shared object against the public header alone. */
#define _GNU_SOURCE
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "services/extensions/LumioExtension.h"

/* Written by the finalizer and the extension's initializer, then read by later native calls. They
   are plain statics, so their values span contexts and are not reset between tests. */
static int finalizedContexts;
static LREContext lastFinalized;
static LREResult initializerResult = LREResultOk;
/* Handles stored by keep for the two functions that hand them back in a later call. */
static LREObject keptString;
static LREObject keptInteger;

/* The length passed leaves out the terminating NUL. If the interface refuses the text, made is
   still NULL and that is what the caller returns. */
static LREObject makeText(const char* text) {
    LREObject made = NULL;
    LREMakeUTF8((uint32_t)strlen(text), (const uint8_t*)text, &made);
    return made;
}

static LREObject makeInt(int32_t value) {
    LREObject made = NULL;
    LREMakeInt32(value, &made);
    return made;
}

/* How each reader takes a value: "i=CODE[:VALUE] d=CODE:VALUE b=CODE:VALUE s=CODE[:TEXT]". */
static LREObject describe(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    char text[512];
    /* The starting values are unlikely results. The double and the boolean are printed even when
       their reader fails, so the output also shows whether a failed read wrote to its target. */
    int32_t integer = -1;
    double number = -1;
    uint32_t boolean = 9, length = 0;
    const uint8_t* utf8 = NULL;
    LREObject value = argc > 0 ? argv[0] : NULL;
    LREResult ri = LREReadInt32(value, &integer);
    LREResult rd = LREReadDouble(value, &number);
    LREResult rb = LREReadBool(value, &boolean);
    LREResult rs = LREReadUTF8(value, &length, &utf8);
    int used = snprintf(text, sizeof text, "i=%d", ri);
    if (ri == LREResultOk) used += snprintf(text + used, sizeof text - used, ":%d", integer);
    used += snprintf(text + used, sizeof text - used, " d=%d:%g b=%d:%u s=%d", rd, number, rb, boolean, rs);
    /* The last piece is the only one of open length. snprintf cuts it at the end of the buffer,
       and its return value is not added to used, so no later write depends on it. The %s relies on
       the text being NUL-terminated; the number in brackets is the length the reader gave. */
    if (rs == LREResultOk) snprintf(text + used, sizeof text - used, ":%s(%u)", (const char*)utf8, length);
    return makeText(text);
}

static LREObject echo(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    /* Hands back the very handle that came in, so the script can compare the value before and
       after the crossing. */
    return argc > 0 ? argv[0] : NULL;
}

/* The argument count, or -1 when no arguments came with a non-null vector. */
static LREObject countArguments(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    /* Three arguments give 3. No arguments give 0 with a null vector and -1 with any other. */
    return makeInt(argc == 0 && argv != NULL ? -1 : (int32_t)argc);
}

static LREObject functionData(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)argc;
    (void)argv;
    /* The data pointer carries a small integer rather than an address, and the cast through
       intptr_t undoes the one in the function table. */
    return makeInt((int32_t)(intptr_t)data);
}

/* [7, 2.5, 5.0 read back as an int, true, "abc" from a 10-byte length, "", null-pointer codes]. */
/* LREMakeUTF8 over more bytes than a script string holds and no NUL: one block of 'a' mapped again
   and again across the length, so the text costs address space, not memory. The result, or -1 when
   the mapping cannot be made. */
static int hugeTextResult(void) {
    /* One block is 1048576 bytes. INT32_MAX + 1 is 2147483648, which is 2048 blocks, and one more
       makes 2049. The total of 2148532224 bytes is above INT32_MAX yet still fits the uint32_t
       length parameter. */
    const size_t block = (size_t)1 << 20;
    const size_t blocks = ((size_t)INT32_MAX + 1) / block + 1;
    const size_t total = block * blocks;
    int result = -1;
    int fd = memfd_create("huge-text", 0);
    if (fd < 0) return result;
    /* Reserves the whole range without access first, so that the fixed mappings below replace only
       addresses this function owns. When the file cannot be sized, MAP_FAILED leads down the same
       path as a failed reservation and the result stays -1. */
    char* base = ftruncate(fd, (off_t)block) == 0
                     ? mmap(NULL, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                     : MAP_FAILED;
    if (base != MAP_FAILED) {
        /* Only the first view is writable. Filling it fills the shared file, so the read-only
           views made afterwards show the same bytes without being written. */
        int mapped = mmap(base, block, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
        if (mapped) memset(base, 'a', block);
        /* Starts at 1 because block 0 is already in place, and ends at the first mapping that
           fails. The text is made only when the full length is readable. */
        for (size_t i = 1; mapped && i < blocks; ++i)
            mapped = mmap(base + i * block, block, PROT_READ, MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd, 0) != MAP_FAILED;
        LREObject value = NULL;
        if (mapped) result = LREMakeUTF8((uint32_t)total, (const uint8_t*)base, &value);
        /* One call removes the reservation and every block mapped over it, also after a loop that
           ended early. */
        munmap(base, total);
    }
    close(fd);
    return result;
}

/* Fills slots 0 to 7 in order, reusing one handle variable: each value is stored in the array
   before the next is made. The last slot holds the code from hugeTextResult. */
static LREObject makeValues(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    LREObject array = NULL, thrown = NULL, value = NULL;
    if (LREConstructObject((const uint8_t*)"Array", 0, NULL, &array, &thrown) != LREResultOk) return NULL;
    LREWriteArrayElement(array, 0, makeInt(7));
    LREMakeDouble(2.5, &value);
    LREWriteArrayElement(array, 1, value);
    int32_t five = 0;
    LREMakeDouble(5.0, &value);
    /* A double without a fraction is expected to read as an int, giving 5; a refusal shows as -1
       in the slot. */
    LREResult readFive = LREReadInt32(value, &five);
    LREWriteArrayElement(array, 2, makeInt(readFive == LREResultOk ? five : -1));
    /* Passes 2 rather than 1, to see that any nonzero value counts as true. */
    LREMakeBool(2, &value);
    LREWriteArrayElement(array, 3, value);
    /* The length is more than the literal's four bytes, so this relies on the interface stopping
       at the NUL. */
    LREMakeUTF8(10, (const uint8_t*)"abc", &value);
    LREWriteArrayElement(array, 4, value);
    /* With length 0 the bytes do not count, and the result must be the empty string. */
    LREMakeUTF8(0, (const uint8_t*)"ignored", &value);
    LREWriteArrayElement(array, 5, value);
    char codes[64];
    snprintf(codes, sizeof codes, "%d %d %d %d", LREMakeInt32(1, NULL), LREMakeUTF8(1, NULL, &value),
             LREReadInt32(value, NULL), LREReadUTF8(value, NULL, NULL));
    LREWriteArrayElement(array, 6, makeText(codes));
    LREWriteArrayElement(array, 7, makeInt(hugeTextResult()));
    return array;
}

/* The error id of a thrown value, or -1. */
static int32_t errorIdOf(LREObject thrown) {
    LREObject id = NULL;
    int32_t value = -1;
    if (thrown != NULL && LREReadProperty(thrown, (const uint8_t*)"errorID", &id, NULL) == LREResultOk) LREReadInt32(id, &value);
    return value;
}

/* construct(className, ...args): the object, or "code=N error=ID". */
static LREObject construct(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    uint32_t length = 0;
    const uint8_t* name = NULL;
    if (argc < 1 || LREReadUTF8(argv[0], &length, &name) != LREResultOk) return NULL;
    LREObject made = NULL, thrown = NULL;
    /* The class name is argument 0, so the constructor's own arguments start one further. With the
       name alone this passes a count of 0 and a pointer just past the vector, which is not to be
       read. */
    LREResult result = LREConstructObject(name, argc - 1, argv + 1, &made, &thrown);
    if (result == LREResultOk) return made;
    char text[64];
    snprintf(text, sizeof text, "code=%d error=%d", result, errorIdOf(thrown));
    return makeText(text);
}

/* writeProperty(object, name, value): the code. */
static LREObject writeProperty(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    uint32_t length = 0;
    const uint8_t* name = NULL;
    if (argc < 3 || LREReadUTF8(argv[1], &length, &name) != LREResultOk) return NULL;
    /* The target and the new value are passed on unchecked, so a wrong kind of target shows in the
       returned code. No place for a thrown value is given. */
    return makeInt(LREWriteProperty(argv[0], name, argv[2], NULL));
}

/* readProperty(object, name): the value, or the code as a string. */
static LREObject readProperty(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    uint32_t length = 0;
    const uint8_t* name = NULL;
    if (argc < 2 || LREReadUTF8(argv[1], &length, &name) != LREResultOk) return NULL;
    LREObject value = NULL;
    LREResult result = LREReadProperty(argv[0], name, &value, NULL);
    /* The caller must tell a code from a value by its text, since both come back as the function's
       result. */
    if (result == LREResultOk) return value;
    char text[16];
    snprintf(text, sizeof text, "code=%d", result);
    return makeText(text);
}

/* callMethod(object, name, ...args): the result, or "code=N error=ID". */
static LREObject callMethod(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    uint32_t length = 0;
    const uint8_t* name = NULL;
    if (argc < 2 || LREReadUTF8(argv[1], &length, &name) != LREResultOk) return NULL;
    LREObject result = NULL, thrown = NULL;
    /* The object and the method name take the first two places. A script call with four arguments
       therefore passes two to the method. */
    LREResult code = LRECallMethod(argv[0], name, argc - 2, argv + 2, &result, &thrown);
    if (code == LREResultOk) return result;
    char text[64];
    snprintf(text, sizeof text, "code=%d error=%d", code, errorIdOf(thrown));
    return makeText(text);
}

/* arrayOps(arrayOrVector): "length=CODE:N element5=CODE:KIND setLength2=CODE write1=CODE". */
static LREObject arrayOps(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    if (argc < 1) return NULL;
    uint32_t length = 0;
    LREObject element = NULL;
    /* Both reads come before the length is set to 2, because element 5 would be out of range
       afterwards. The write then goes to index 1, the last one left. */
    LREResult readLength = LREReadArrayLength(argv[0], &length);
    LREResult readElement = LREReadArrayElement(argv[0], 5, &element);
    double number = 0;
    /* A dash means the element could not be read at all; otherwise the kind depends on whether the
       element reads as a double. */
    const char* kind = readElement != LREResultOk ? "-" : LREReadDouble(element, &number) == LREResultOk ? "number" : "other";
    LREResult setLength = LREWriteArrayLength(argv[0], 2);
    LREResult write = LREWriteArrayElement(argv[0], 1, makeInt(42));
    char text[128];
    snprintf(text, sizeof text, "length=%d:%u element5=%d:%s setLength2=%d write1=%d", readLength, length, readElement,
             kind, setLength, write);
    return makeText(text);
}

/* invertBytes(byteArray): every byte inverted; the length, or the code as a negative number. */
static LREObject invertBytes(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    LREByteArrayView view;
    LREResult result = LREAcquireByteArray(argc > 0 ? argv[0] : NULL, &view);
    /* Negated, so that the script can tell a failure code from a byte count. */
    if (result != LREResultOk) return makeInt(-(int32_t)result);
    /* The operator works on a promoted int, so the cast brings the result back to one byte: 0x0F
       becomes 0xF0. The change is made in place in the script's own array. */
    for (uint32_t i = 0; i < view.length; ++i) view.bytes[i] = (uint8_t)~view.bytes[i];
    LREObject ignored = NULL;
    /* While the bytes are held, a second acquire and the making of an object must both be refused
       as an illegal state. Both are tried before the release, and -100 reports that one of them
       was not refused. */
    LREResult again = LREAcquireByteArray(argv[0], &view);
    LREResult whileHeld = LREConstructObject((const uint8_t*)"Object", 0, NULL, &ignored, NULL);
    if (again != LREResultIllegalState || whileHeld != LREResultIllegalState) return makeInt(-100);
    LREReleaseByteArray(argv[0]);
    return makeInt((int32_t)view.length);
}

/* fillBitmap(bitmapData, premultipliedColour): "WxH transparent=T alpha=A bottomUp=B pitch=P lockAgain=C
 * constructWhileLocked=C unlock=C unlockAgain=C"; every pixel set to the colour. */
static LREObject fillBitmap(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    if (argc < 2) return NULL;
    double colour = 0;
    /* Read as a double because a 32-bit colour can exceed the int range: 0xFF000000 is 4278190080. */
    LREReadDouble(argv[1], &colour);
    LREBitmapView view;
    LREResult locked = LRELockBitmapData(argv[0], &view);
    if (locked != LREResultOk) return makeInt(locked);
    for (uint32_t y = 0; y < view.pixelHeight; ++y) {
        /* The row pitch counts elements of the pixel array, not bytes, and may differ from the
           width. With a pitch of 4 and a width of 3, row 1 starts at index 4 and index 3 is left
           alone. */
        for (uint32_t x = 0; x < view.pixelWidth; ++x) view.pixels[y * view.rowPitch + x] = (uint32_t)colour;
    }
    LREBitmapView second;
    LREObject ignored = NULL;
    /* Uses a view of its own, so the sizes reported below are still those of the first lock. */
    LREResult lockAgain = LRELockBitmapData(argv[0], &second);
    LREResult construct = LREConstructObject((const uint8_t*)"Object", 0, NULL, &ignored, NULL);
    /* The first unlock ends the only lock taken above, and the second shows the answer when none
       is left. */
    LREResult unlock = LREUnlockBitmapData(argv[0]);
    LREResult unlockAgain = LREUnlockBitmapData(argv[0]);
    char text[192];
    snprintf(text, sizeof text,
             "%ux%u transparent=%u alpha=%u bottomUp=%u pitch=%u lockAgain=%d constructWhileLocked=%d unlock=%d unlockAgain=%d",
             view.pixelWidth, view.pixelHeight, view.transparent, view.alphaMultiplied, view.bottomUp, view.rowPitch,
             lockAgain, construct, unlock, unlockAgain);
    return makeText(text);
}

/* Locks the bitmap and returns without unlocking it. */
static LREObject leaveLocked(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    LREBitmapView view;
    /* Answers 1 whether or not the lock was taken; the script has to look at the bitmap afterwards
       to learn what became of it. */
    if (argc > 0) LRELockBitmapData(argv[0], &view);
    return makeInt(1);
}

/* Wrong kinds and null pointers: "lockNumber=C lockNull=C lengthOfString=C writeOnNull=C lockNoView=C". */
static LREObject wrongKinds(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    LREBitmapView view;
    uint32_t length = 0;
    /* These two are valid handles of the wrong kind, which tests a different refusal from the one
       for a null handle. */
    LREObject number = makeInt(3);
    LREObject text = makeText("x");
    char out[160];
    snprintf(out, sizeof out, "lockNumber=%d lockNull=%d lengthOfString=%d writeOnNull=%d lockNoView=%d bytesOfText=%d",
             LRELockBitmapData(number, &view), LRELockBitmapData(NULL, &view), LREReadArrayLength(text, &length),
             LREWriteProperty(NULL, (const uint8_t*)"x", number, NULL), LRELockBitmapData(text, NULL),
             LREAcquireByteArray(text, (LREByteArrayView*)&view));
    return makeText(out);
}

/* keep(value): keeps the handle for a later call and returns it. */
static LREObject keep(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    /* Returning the handle is fine here because the call it came with is still open. The integer
       is made in this same call, so both handles are equally old when the later functions use
       them. */
    keptString = argc > 0 ? argv[0] : NULL;
    keptInteger = makeInt(11);
    return keptString;
}

static LREObject returnKeptInteger(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    /* Returned without reading it first, so what the script receives shows how the interface
       treats an integer handle from an earlier call. */
    return keptInteger;
}

/* A kept string handle is stale in a later call: reading it fails, returning it is refused. */
static LREObject returnKeptString(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    uint32_t length = 0;
    const uint8_t* text = NULL;
    /* Any answer but an invalid object gives -1, which keeps a handle that still reads apart from
       a refused return. */
    if (LREReadUTF8(keptString, &length, &text) != LREResultInvalidObject) return makeInt(-1);
    return keptString;
}

/* Every function but the status post called where no native call is open: LREResultWrongThread when
 * all of them answer so, else the first other answer. */
static LREResult callEverywhere(void) {
    int32_t integer = 0;
    double number = 0;
    uint32_t count = 0;
    const uint8_t* text = NULL;
    LREObject object = NULL;
    LREBitmapView pixels;
    LREByteArrayView bytes;
    /* The calls run while the array is being initialised. Many get null handles, so a function
       that checked its arguments before asking whether a native call is open would give a
       different code here. */
    const LREResult results[] = {
        LREReadInt32(NULL, &integer), LREReadDouble(NULL, &number), LREReadBool(NULL, &count),
        LREReadUTF8(NULL, &count, &text), LREMakeInt32(1, &object), LREMakeDouble(1, &object), LREMakeBool(1, &object),
        LREMakeUTF8(1, (const uint8_t*)"x", &object), LREConstructObject((const uint8_t*)"Object", 0, NULL, &object, NULL),
        LREReadProperty(NULL, (const uint8_t*)"x", &object, NULL), LREWriteProperty(NULL, (const uint8_t*)"x", NULL, NULL),
        LRECallMethod(NULL, (const uint8_t*)"x", 0, NULL, &object, NULL), LREReadArrayLength(NULL, &count),
        LREWriteArrayLength(NULL, 1), LREReadArrayElement(NULL, 0, &object), LREWriteArrayElement(NULL, 0, NULL),
        LRELockBitmapData(NULL, &pixels), LREUnlockBitmapData(NULL), LREAcquireByteArray(NULL, &bytes),
        LREReleaseByteArray(NULL),
    };
    for (size_t i = 0; i < sizeof results / sizeof results[0]; ++i) {
        if (results[i] != LREResultWrongThread) return results[i];
    }
    return LREResultWrongThread;
}

/* Lives on the stack of post. The posting thread writes the two results, and post reads them only
   after joining it, so no lock is needed. */
struct PostJob {
    LREContext context;
    const uint8_t* code;
    const uint8_t* level;
    LREResult posted;
    LREResult readOnThread;
};

static void* postFromThread(void* argument) {
    struct PostJob* job = argument;
    job->readOnThread = callEverywhere();
    job->posted = LREPostStatusEvent(job->context, job->code, job->level);
    return NULL;
}

/* post(code[, level]): a status event (level "status" by default) posted from a thread of its own,
 * which also calls every other function; "posted=C readOnThread=C nullCode=C". */
static LREObject post(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)data;
    uint32_t length = 0;
    /* The level is already set, so the second argument is read only when the script passes one.
       The code and level point at text read during this call, which stays open until the thread
       has ended. */
    struct PostJob job = {context, NULL, (const uint8_t*)"status", LREResultOk, LREResultOk};
    if (argc < 1 || LREReadUTF8(argv[0], &length, &job.code) != LREResultOk) return NULL;
    if (argc > 1 && LREReadUTF8(argv[1], &length, &job.level) != LREResultOk) return NULL;
    pthread_t thread;
    if (pthread_create(&thread, NULL, postFromThread, &job) != 0) return NULL;
    /* Must come before job is read or goes out of scope, because the thread holds a pointer to it. */
    pthread_join(thread, NULL);
    char text[96];
    /* This post comes from the calling thread with a native call open, so the null code is the
       only thing that differs from a proper post. */
    snprintf(text, sizeof text, "posted=%d readOnThread=%d nullCode=%d", job.posted, job.readOnThread,
             LREPostStatusEvent(context, NULL, (const uint8_t*)"status"));
    return makeText(text);
}

/* manyStrings(count): count strings made and held only by their handles while the heap fills, then
 * read back; the number that still read as made. */
static LREObject manyStrings(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    /* An enum, because a C array of static duration needs a constant size. At 8 bytes a handle the
       array takes 480000 bytes, too much to put on the stack lightly. */
    enum { kMost = 60000 };
    static LREObject made[kMost];
    int32_t count = 0;
    /* Rejects a negative count and one above the array's size before anything is written. */
    if (argc < 1 || LREReadInt32(argv[0], &count) != LREResultOk || count < 0 || count > kMost) return NULL;
    char text[96];
    for (int32_t i = 0; i < count; ++i) {
        /* The index makes each text different, so a handle that came to name another string would
           fail the comparison. The format must stay the same as in the loop below. */
        int length = snprintf(text, sizeof text, "string %d of the many made here, long enough to fill the heap", i);
        LREMakeUTF8((uint32_t)length, (const uint8_t*)text, &made[i]);
    }
    int32_t intact = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        const uint8_t* read = NULL;
        snprintf(text, sizeof text, "string %d of the many made here, long enough to fill the heap", i);
        /* The second loop starts only after all strings are made, so the earliest ones have lived
           through all the later allocations. */
        if (LREReadUTF8(made[i], &length, &read) == LREResultOk && strcmp((const char*)read, text) == 0) ++intact;
    }
    return makeInt(intact);
}

/* The code of a post to the context finalised last. */
static LREObject postToFinalized(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    /* The -1 means that no context has been finalised yet. Otherwise the stored pointer is passed
       only to the post function, which has to recognise it as a finished context. */
    return makeInt(lastFinalized == NULL ? -1 : LREPostStatusEvent(lastFinalized, (const uint8_t*)"late", (const uint8_t*)"status"));
}

static LREObject finalizerCount(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    return makeInt(finalizedContexts);
}

static LREObject initializerCode(LREContext context, void* data, uint32_t argc, LREObject argv[]) {
    (void)context;
    (void)data;
    (void)argc;
    (void)argv;
    return makeInt(initializerResult);
}

/* The name functionData appears twice with different data, so the returned 41 or 99 tells which
   entry a script call reached. The table is static because its address is handed out and used
   after the initializer returns. */
static const LREFunctionEntry kFunctions[] = {
    {(const uint8_t*)"describe", NULL, describe},
    {(const uint8_t*)"echo", NULL, echo},
    {(const uint8_t*)"countArguments", NULL, countArguments},
    {(const uint8_t*)"functionData", (void*)(intptr_t)41, functionData},
    {(const uint8_t*)"functionData", (void*)(intptr_t)99, functionData},
    {(const uint8_t*)"makeValues", NULL, makeValues},
    {(const uint8_t*)"construct", NULL, construct},
    {(const uint8_t*)"writeProperty", NULL, writeProperty},
    {(const uint8_t*)"readProperty", NULL, readProperty},
    {(const uint8_t*)"callMethod", NULL, callMethod},
    {(const uint8_t*)"arrayOps", NULL, arrayOps},
    {(const uint8_t*)"invertBytes", NULL, invertBytes},
    {(const uint8_t*)"fillBitmap", NULL, fillBitmap},
    {(const uint8_t*)"leaveLocked", NULL, leaveLocked},
    {(const uint8_t*)"wrongKinds", NULL, wrongKinds},
    {(const uint8_t*)"keep", NULL, keep},
    {(const uint8_t*)"returnKeptInteger", NULL, returnKeptInteger},
    {(const uint8_t*)"returnKeptString", NULL, returnKeptString},
    {(const uint8_t*)"post", NULL, post},
    {(const uint8_t*)"postToFinalized", NULL, postToFinalized},
    {(const uint8_t*)"manyStrings", NULL, manyStrings},
    {(const uint8_t*)"finalizerCount", NULL, finalizerCount},
    {(const uint8_t*)"initializerCode", NULL, initializerCode},
};

/* Serves the table only when the extension data is the pointer that TestExtInitializer gave out,
   which checks that it was carried through unchanged. On the early return both output parameters
   keep the values the caller put there. */
static void contextInitializer(void* extensionData, const uint8_t* contextType, LREContext context,
                               uint32_t* functionCount, const LREFunctionEntry** functionTable) {
    (void)context;
    /* The type "empty" gets no functions. */
    if (extensionData != (void*)kFunctions || strcmp((const char*)contextType, "empty") == 0) return;
    *functionCount = sizeof kFunctions / sizeof kFunctions[0];
    *functionTable = kFunctions;
}

/* The context is remembered past its end only for postToFinalized; nothing else uses it. */
static void contextFinalizer(LREContext context) {
    ++finalizedContexts;
    lastFinalized = context;
}

/* Unlike the other functions this one and the finalizer are not static, so they can be found from
   outside the shared object. */
void TestExtInitializer(void** extensionData, LREContextInitializer* contextInitializer_, LREContextFinalizer* contextFinalizer_) {
    /* No native call is open while the extension initialises. */
    initializerResult = callEverywhere();
    *extensionData = (void*)kFunctions;
    *contextInitializer_ = contextInitializer;
    *contextFinalizer_ = contextFinalizer;
}

/* Nothing to release: the extension data is the static function table. */
void TestExtFinalizer(void* extensionData) { (void)extensionData; }
