// Richards: an operating system's task scheduler simulated, with an idle task, a worker, two
// handlers and two devices passing packets between them. Each run schedules until the idle task
// has counted down; the checksum is the total of the queue and hold counts of every run.
package {
  public const RUNS:int = 3500;
  public const COUNT:int = 1000;
  public const ID_IDLE:int = 0;
  public const ID_WORKER:int = 1;
  public const ID_HANDLER_A:int = 2;
  public const ID_HANDLER_B:int = 3;
  public const ID_DEVICE_A:int = 4;
  public const ID_DEVICE_B:int = 5;
  public const TASK_COUNT:int = 6;
  public const KIND_DEVICE:int = 0;
  public const KIND_WORK:int = 1;
  public const DATA_SIZE:int = 4;
  public const STATE_RUNNING:int = 0;
  public const STATE_RUNNABLE:int = 1;
  public const STATE_SUSPENDED:int = 2;
  public const STATE_HELD:int = 4;
  public const STATE_SUSPENDED_RUNNABLE:int = STATE_SUSPENDED | STATE_RUNNABLE;
  public const STATE_NOT_HELD:int = ~STATE_HELD;

  public class Packet {
    public var link:Packet;
    public var id:int;
    public var kind:int;
    public var a1:int = 0;
    public var a2:Vector.<int> = new Vector.<int>(DATA_SIZE);
    public function Packet(link:Packet, id:int, kind:int) {
      this.link = link;
      this.id = id;
      this.kind = kind;
    }
    // Appends this packet to the end of queue; answers the queue's head.
    public function addTo(queue:Packet):Packet {
      link = null;
      if (queue == null) return this;
      var last:Packet = queue;
      while (last.link != null) last = last.link;
      last.link = this;
      return queue;
    }
  }

  public class Task {
    protected var scheduler:Scheduler;
    public function Task(scheduler:Scheduler) { this.scheduler = scheduler; }
    public function run(packet:Packet):TaskControlBlock { return null; }
  }

  public class TaskControlBlock {
    public var link:TaskControlBlock;
    public var id:int;
    public var priority:int;
    public var queue:Packet;
    public var task:Task;
    public var state:int;
    public function TaskControlBlock(link:TaskControlBlock, id:int, priority:int, queue:Packet, task:Task) {
      this.link = link;
      this.id = id;
      this.priority = priority;
      this.queue = queue;
      this.task = task;
      state = queue == null ? STATE_SUSPENDED : STATE_SUSPENDED_RUNNABLE;
    }
    public function setRunning():void { state = STATE_RUNNING; }
    public function markAsNotHeld():void { state &= STATE_NOT_HELD; }
    public function markAsHeld():void { state |= STATE_HELD; }
    public function isHeldOrSuspended():Boolean { return (state & STATE_HELD) != 0 || state == STATE_SUSPENDED; }
    public function markAsSuspended():void { state |= STATE_SUSPENDED; }
    public function markAsRunnable():void { state |= STATE_RUNNABLE; }
    public function run():TaskControlBlock {
      var packet:Packet = null;
      if (state == STATE_SUSPENDED_RUNNABLE) {
        packet = queue;
        queue = packet.link;
        state = queue == null ? STATE_RUNNING : STATE_RUNNABLE;
      }
      return task.run(packet);
    }
    // Adds a packet to this task's queue; answers the task to run next.
    public function checkPriorityAdd(task:TaskControlBlock, packet:Packet):TaskControlBlock {
      if (queue == null) {
        queue = packet;
        markAsRunnable();
        if (priority > task.priority) return this;
      } else {
        queue = packet.addTo(queue);
      }
      return task;
    }
  }

  public class Scheduler {
    public var queueCount:int = 0;
    public var holdCount:int = 0;
    public var blocks:Vector.<TaskControlBlock> = new Vector.<TaskControlBlock>(TASK_COUNT);
    public var list:TaskControlBlock = null;
    public var currentTcb:TaskControlBlock = null;
    public var currentId:int = 0;
    public function addTask(id:int, priority:int, queue:Packet, task:Task):void {
      currentTcb = new TaskControlBlock(list, id, priority, queue, task);
      list = currentTcb;
      blocks[id] = currentTcb;
    }
    public function addRunningTask(id:int, priority:int, queue:Packet, task:Task):void {
      addTask(id, priority, queue, task);
      currentTcb.setRunning();
    }
    public function schedule():void {
      currentTcb = list;
      while (currentTcb != null) {
        if (currentTcb.isHeldOrSuspended()) {
          currentTcb = currentTcb.link;
        } else {
          currentId = currentTcb.id;
          currentTcb = currentTcb.run();
        }
      }
    }
    public function release(id:int):TaskControlBlock {
      var tcb:TaskControlBlock = blocks[id];
      if (tcb == null) return tcb;
      tcb.markAsNotHeld();
      return tcb.priority > currentTcb.priority ? tcb : currentTcb;
    }
    public function holdCurrent():TaskControlBlock {
      holdCount++;
      currentTcb.markAsHeld();
      return currentTcb.link;
    }
    public function suspendCurrent():TaskControlBlock {
      currentTcb.markAsSuspended();
      return currentTcb;
    }
    public function queue(packet:Packet):TaskControlBlock {
      var target:TaskControlBlock = blocks[packet.id];
      if (target == null) return target;
      queueCount++;
      packet.link = null;
      packet.id = currentId;
      return target.checkPriorityAdd(currentTcb, packet);
    }
  }

  public class IdleTask extends Task {
    private var seed:int;
    private var count:int;
    public function IdleTask(scheduler:Scheduler, seed:int, count:int) {
      super(scheduler);
      this.seed = seed;
      this.count = count;
    }
    override public function run(packet:Packet):TaskControlBlock {
      count--;
      if (count == 0) return scheduler.holdCurrent();
      if ((seed & 1) == 0) {
        seed = seed >> 1;
        return scheduler.release(ID_DEVICE_A);
      }
      seed = (seed >> 1) ^ 0xD008;
      return scheduler.release(ID_DEVICE_B);
    }
  }

  public class DeviceTask extends Task {
    private var pending:Packet = null;
    public function DeviceTask(scheduler:Scheduler) { super(scheduler); }
    override public function run(packet:Packet):TaskControlBlock {
      if (packet == null) {
        if (pending == null) return scheduler.suspendCurrent();
        var sent:Packet = pending;
        pending = null;
        return scheduler.queue(sent);
      }
      pending = packet;
      return scheduler.holdCurrent();
    }
  }

  public class WorkerTask extends Task {
    private var destination:int;
    private var value:int;
    public function WorkerTask(scheduler:Scheduler, destination:int, value:int) {
      super(scheduler);
      this.destination = destination;
      this.value = value;
    }
    override public function run(packet:Packet):TaskControlBlock {
      if (packet == null) return scheduler.suspendCurrent();
      destination = destination == ID_HANDLER_A ? ID_HANDLER_B : ID_HANDLER_A;
      packet.id = destination;
      packet.a1 = 0;
      for (var i:int = 0; i < DATA_SIZE; i++) {
        value++;
        if (value > 26) value = 1;
        packet.a2[i] = value;
      }
      return scheduler.queue(packet);
    }
  }

  public class HandlerTask extends Task {
    private var work:Packet = null;
    private var devices:Packet = null;
    public function HandlerTask(scheduler:Scheduler) { super(scheduler); }
    override public function run(packet:Packet):TaskControlBlock {
      if (packet != null) {
        if (packet.kind == KIND_WORK) work = packet.addTo(work);
        else devices = packet.addTo(devices);
      }
      if (work != null) {
        var count:int = work.a1;
        if (count < DATA_SIZE) {
          if (devices != null) {
            var device:Packet = devices;
            devices = device.link;
            device.a1 = work.a2[count];
            work.a1 = count + 1;
            return scheduler.queue(device);
          }
        } else {
          var done:Packet = work;
          work = done.link;
          return scheduler.queue(done);
        }
      }
      return scheduler.suspendCurrent();
    }
  }

  public function runOnce():Scheduler {
    var scheduler:Scheduler = new Scheduler();
    scheduler.addRunningTask(ID_IDLE, 0, null, new IdleTask(scheduler, 1, COUNT));
    var queue:Packet = new Packet(null, ID_WORKER, KIND_WORK);
    queue = new Packet(queue, ID_WORKER, KIND_WORK);
    scheduler.addTask(ID_WORKER, 1000, queue, new WorkerTask(scheduler, ID_HANDLER_A, 0));
    queue = new Packet(null, ID_DEVICE_A, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_A, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_A, KIND_DEVICE);
    scheduler.addTask(ID_HANDLER_A, 2000, queue, new HandlerTask(scheduler));
    queue = new Packet(null, ID_DEVICE_B, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_B, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_B, KIND_DEVICE);
    scheduler.addTask(ID_HANDLER_B, 3000, queue, new HandlerTask(scheduler));
    scheduler.addTask(ID_DEVICE_A, 4000, null, new DeviceTask(scheduler));
    scheduler.addTask(ID_DEVICE_B, 5000, null, new DeviceTask(scheduler));
    scheduler.schedule();
    return scheduler;
  }

  public function benchmark():String {
    var queued:int = 0;
    var held:int = 0;
    for (var run:int = 0; run < RUNS; run++) {
      var scheduler:Scheduler = runOnce();
      queued += scheduler.queueCount;
      held += scheduler.holdCount;
    }
    return queued + " " + held;
  }
}
