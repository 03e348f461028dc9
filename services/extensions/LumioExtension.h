/* The C interface between the runtime and a native extension. An extension is a shared object that
 * the runtime loads with its package; it exports the extension initialiser and finaliser its
 * descriptor names, and calls back into the runtime through the functions declared here, which the
 * runtime's executable exports. This header is plain C and stands alone: an extension compiles
 * against it without any other header of the runtime.
 *
 * Threads: every function except LREPostStatusEvent works only on the thread that runs a native
 * function, context initialiser or context finaliser of an extension context, while it runs; anywhere
 * else (another thread, an extension initialiser) it answers LREResultWrongThread. No function throws
 * or aborts on bad input: each reports a result code, and output parameters keep their contents on
 * failure unless a function says otherwise.
 *
 * Handles: an LREObject names a script value. Numbers and booleans stay valid for ever; strings and
 * objects only until the outermost native call of the context that handed them out returns. */
#ifndef LUMIO_EXTENSION_H
#define LUMIO_EXTENSION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A script value; all bits zero is null. */
typedef void* LREObject;
/* The extension context a native function runs for. */
typedef void* LREContext;

/* A result code: a 32-bit integer, whatever size the compiler gives enumerations. */
typedef int32_t LREResult;
enum {
    LREResultOk = 0,
    LREResultNoSuchName = 1,      /* the class, property or method does not exist */
    LREResultInvalidObject = 2,   /* a handle is not valid in the current call */
    LREResultTypeMismatch = 3,    /* a value is not of the kind the function needs */
    LREResultScriptError = 4,     /* script code run by the function threw */
    LREResultInvalidArgument = 5, /* a required pointer is null, an index is out of range, or a post was refused */
    LREResultReadOnly = 6,        /* the property is read-only, or the vector has a fixed length */
    LREResultWrongThread = 7,     /* no native call of an extension context is open on this thread */
    LREResultIllegalState = 8,    /* a bitmap or byte array is acquired, or cannot be acquired or released */
    LREResultOutOfMemory = 9      /* the runtime ran out of memory */
};

/* A native function of a context: its result is a handle (null for none). */
typedef LREObject (*LRENativeFunction)(LREContext context, void* functionData, uint32_t argc, LREObject argv[]);

typedef struct {
    const uint8_t* name; /* UTF-8, NUL-terminated */
    void* functionData;
    LRENativeFunction function;
} LREFunctionEntry;

/* Called when script code asks for a context: names the context's functions. */
typedef void (*LREContextInitializer)(void* extensionData, const uint8_t* contextType, LREContext context,
                                      uint32_t* functionCountToSet, const LREFunctionEntry** functionTableToSet);
/* Called when a context is disposed. */
typedef void (*LREContextFinalizer)(LREContext context);
/* The extension's own initialiser, run when script code first asks for a context of it. */
typedef void (*LREExtensionInitializer)(void** extensionDataToSet, LREContextInitializer* contextInitializerToSet,
                                        LREContextFinalizer* contextFinalizerToSet);
typedef void (*LREExtensionFinalizer)(void* extensionData);

/* The pixels of an acquired BitmapData: 32-bit words, colour multiplied by alpha. */
typedef struct {
    uint32_t pixelWidth;
    uint32_t pixelHeight;
    uint32_t transparent;     /* 1 when the bitmap has an alpha channel */
    uint32_t alphaMultiplied; /* always 1 */
    uint32_t rowPitch;        /* distance between rows in 32-bit pixels */
    uint32_t bottomUp;        /* 1 when the rows lie bottom-up in memory */
    uint32_t* pixels;         /* the row at the lowest address */
} LREBitmapView;

/* The bytes of an acquired ByteArray. */
typedef struct {
    uint32_t length;
    uint8_t* bytes;
} LREByteArrayView;

/* ---- Values ---------------------------------------------------------------------------------------- */
LREResult LREReadInt32(LREObject object, int32_t* value);
LREResult LREReadDouble(LREObject object, double* value);
LREResult LREReadBool(LREObject object, uint32_t* value);
/* A NUL-terminated UTF-8 copy, valid until the current native call returns. */
LREResult LREReadUTF8(LREObject object, uint32_t* length, const uint8_t** value);
LREResult LREMakeInt32(int32_t value, LREObject* object);
LREResult LREMakeDouble(double value, LREObject* object);
LREResult LREMakeBool(uint32_t value, LREObject* object);
/* The first min(length, strlen(value)) bytes. */
LREResult LREMakeUTF8(uint32_t length, const uint8_t* value, LREObject* object);

/* ---- Objects --------------------------------------------------------------------------------------- */
/* className is qualified: "lumio.geom::Point" or "lumio.geom.Point". */
LREResult LREConstructObject(const uint8_t* className, uint32_t argc, LREObject argv[], LREObject* object,
                             LREObject* thrownException);
LREResult LREReadProperty(LREObject object, const uint8_t* propertyName, LREObject* value,
                          LREObject* thrownException);
LREResult LREWriteProperty(LREObject object, const uint8_t* propertyName, LREObject value,
                           LREObject* thrownException);
LREResult LRECallMethod(LREObject object, const uint8_t* methodName, uint32_t argc, LREObject argv[],
                        LREObject* result, LREObject* thrownException);

/* ---- Arrays and vectors ---------------------------------------------------------------------------- */
LREResult LREReadArrayLength(LREObject arrayOrVector, uint32_t* length);
LREResult LREWriteArrayLength(LREObject arrayOrVector, uint32_t length);
LREResult LREReadArrayElement(LREObject arrayOrVector, uint32_t index, LREObject* value);
LREResult LREWriteArrayElement(LREObject arrayOrVector, uint32_t index, LREObject value);

/* ---- Pixels and bytes: acquired until released or the native call returns -------------------------- */
LREResult LRELockBitmapData(LREObject object, LREBitmapView* view);
/* The last unlock of a bitmap shows its changed pixels. */
LREResult LREUnlockBitmapData(LREObject object);
LREResult LREAcquireByteArray(LREObject object, LREByteArrayView* view);
LREResult LREReleaseByteArray(LREObject object);

/* ---- Events ---------------------------------------------------------------------------------------- */
/* Queues a "status" event for the context; any thread, while the context is not disposed. */
LREResult LREPostStatusEvent(LREContext context, const uint8_t* code, const uint8_t* level);

#ifdef __cplusplus
}
#endif

#endif /* LUMIO_EXTENSION_H */
