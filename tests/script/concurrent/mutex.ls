// Mutex on one worker: re-entrant locking, tryLock by the owner, and unlock without a matching lock.
import lumio.concurrent.Mutex;
import lumio.errors.IllegalOperationError;

function unlockFails(m:Mutex):void {
  try {
    m.unlock();
    trace("unlocked");
  } catch (e:IllegalOperationError) {
    trace(e.errorID, e.message);
  }
}

trace(Mutex.isSupported);
var m:Mutex = new Mutex();
unlockFails(m);
m.lock();
m.lock();
m.unlock();
m.unlock();
unlockFails(m);
// The owner's tryLock always succeeds and needs its own unlock.
trace(m.tryLock(), m.tryLock());
m.lock();
m.unlock();
m.unlock();
m.unlock();
unlockFails(m);
// Two mutexes are independent.
var other:Mutex = new Mutex();
m.lock();
trace(other.tryLock());
other.unlock();
unlockFails(other);
m.unlock();
