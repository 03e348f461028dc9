-- Richards: an operating system's task scheduler simulated, with an idle task, a worker, two
-- handlers and two devices passing packets between them. Each run schedules until the idle task
-- has counted down; the checksum is the total of the queue and hold counts of every run.
local RUNS = 3500
local COUNT = 1000
local ID_IDLE, ID_WORKER, ID_HANDLER_A, ID_HANDLER_B, ID_DEVICE_A, ID_DEVICE_B = 0, 1, 2, 3, 4, 5
local KIND_DEVICE, KIND_WORK = 0, 1
local DATA_SIZE = 4
local STATE_RUNNING, STATE_RUNNABLE, STATE_SUSPENDED, STATE_HELD = 0, 1, 2, 4
local STATE_SUSPENDED_RUNNABLE = STATE_SUSPENDED | STATE_RUNNABLE
local STATE_NOT_HELD = ~STATE_HELD

local Packet = {}
Packet.__index = Packet
local function packet(link, id, kind)
  return setmetatable({link = link, id = id, kind = kind, a1 = 0, a2 = {0, 0, 0, 0}}, Packet)
end
-- Appends this packet to the end of queue; answers the queue's head.
function Packet:addTo(queue)
  self.link = nil
  if queue == nil then return self end
  local last = queue
  while last.link ~= nil do last = last.link end
  last.link = self
  return queue
end

local TaskControlBlock = {}
TaskControlBlock.__index = TaskControlBlock
local function taskControlBlock(link, id, priority, queue, task)
  local state = queue == nil and STATE_SUSPENDED or STATE_SUSPENDED_RUNNABLE
  return setmetatable({link = link, id = id, priority = priority, queue = queue, task = task, state = state},
                      TaskControlBlock)
end
function TaskControlBlock:setRunning() self.state = STATE_RUNNING end
function TaskControlBlock:markAsNotHeld() self.state = self.state & STATE_NOT_HELD end
function TaskControlBlock:markAsHeld() self.state = self.state | STATE_HELD end
function TaskControlBlock:isHeldOrSuspended()
  return (self.state & STATE_HELD) ~= 0 or self.state == STATE_SUSPENDED
end
function TaskControlBlock:markAsSuspended() self.state = self.state | STATE_SUSPENDED end
function TaskControlBlock:markAsRunnable() self.state = self.state | STATE_RUNNABLE end
function TaskControlBlock:run()
  local p = nil
  if self.state == STATE_SUSPENDED_RUNNABLE then
    p = self.queue
    self.queue = p.link
    self.state = self.queue == nil and STATE_RUNNING or STATE_RUNNABLE
  end
  return self.task:run(p)
end
-- Adds a packet to this task's queue; answers the task to run next.
function TaskControlBlock:checkPriorityAdd(task, p)
  if self.queue == nil then
    self.queue = p
    self:markAsRunnable()
    if self.priority > task.priority then return self end
  else
    self.queue = p:addTo(self.queue)
  end
  return task
end

local Scheduler = {}
Scheduler.__index = Scheduler
local function scheduler()
  return setmetatable({queueCount = 0, holdCount = 0, blocks = {}, list = nil, currentTcb = nil, currentId = 0},
                      Scheduler)
end
function Scheduler:addTask(id, priority, queue, task)
  self.currentTcb = taskControlBlock(self.list, id, priority, queue, task)
  self.list = self.currentTcb
  self.blocks[id] = self.currentTcb
end
function Scheduler:addRunningTask(id, priority, queue, task)
  self:addTask(id, priority, queue, task)
  self.currentTcb:setRunning()
end
function Scheduler:schedule()
  self.currentTcb = self.list
  while self.currentTcb ~= nil do
    if self.currentTcb:isHeldOrSuspended() then
      self.currentTcb = self.currentTcb.link
    else
      self.currentId = self.currentTcb.id
      self.currentTcb = self.currentTcb:run()
    end
  end
end
function Scheduler:release(id)
  local tcb = self.blocks[id]
  if tcb == nil then return tcb end
  tcb:markAsNotHeld()
  if tcb.priority > self.currentTcb.priority then return tcb end
  return self.currentTcb
end
function Scheduler:holdCurrent()
  self.holdCount = self.holdCount + 1
  self.currentTcb:markAsHeld()
  return self.currentTcb.link
end
function Scheduler:suspendCurrent()
  self.currentTcb:markAsSuspended()
  return self.currentTcb
end
function Scheduler:queue(p)
  local target = self.blocks[p.id]
  if target == nil then return target end
  self.queueCount = self.queueCount + 1
  p.link = nil
  p.id = self.currentId
  return target:checkPriorityAdd(self.currentTcb, p)
end

local IdleTask = {}
IdleTask.__index = IdleTask
function IdleTask:run(_)
  self.count = self.count - 1
  if self.count == 0 then return self.scheduler:holdCurrent() end
  if (self.seed & 1) == 0 then
    self.seed = self.seed >> 1
    return self.scheduler:release(ID_DEVICE_A)
  end
  self.seed = (self.seed >> 1) ~ 0xD008
  return self.scheduler:release(ID_DEVICE_B)
end

local DeviceTask = {}
DeviceTask.__index = DeviceTask
function DeviceTask:run(p)
  if p == nil then
    if self.pending == nil then return self.scheduler:suspendCurrent() end
    local sent = self.pending
    self.pending = nil
    return self.scheduler:queue(sent)
  end
  self.pending = p
  return self.scheduler:holdCurrent()
end

local WorkerTask = {}
WorkerTask.__index = WorkerTask
function WorkerTask:run(p)
  if p == nil then return self.scheduler:suspendCurrent() end
  self.destination = self.destination == ID_HANDLER_A and ID_HANDLER_B or ID_HANDLER_A
  p.id = self.destination
  p.a1 = 0
  for i = 1, DATA_SIZE do
    self.value = self.value + 1
    if self.value > 26 then self.value = 1 end
    p.a2[i] = self.value
  end
  return self.scheduler:queue(p)
end

local HandlerTask = {}
HandlerTask.__index = HandlerTask
function HandlerTask:run(p)
  if p ~= nil then
    if p.kind == KIND_WORK then self.work = p:addTo(self.work) else self.devices = p:addTo(self.devices) end
  end
  if self.work ~= nil then
    local count = self.work.a1
    if count < DATA_SIZE then
      if self.devices ~= nil then
        local device = self.devices
        self.devices = device.link
        device.a1 = self.work.a2[count + 1]
        self.work.a1 = count + 1
        return self.scheduler:queue(device)
      end
    else
      local done = self.work
      self.work = done.link
      return self.scheduler:queue(done)
    end
  end
  return self.scheduler:suspendCurrent()
end

local function runOnce()
  local s = scheduler()
  s:addRunningTask(ID_IDLE, 0, nil, setmetatable({scheduler = s, seed = 1, count = COUNT}, IdleTask))
  local queue = packet(nil, ID_WORKER, KIND_WORK)
  queue = packet(queue, ID_WORKER, KIND_WORK)
  s:addTask(ID_WORKER, 1000, queue, setmetatable({scheduler = s, destination = ID_HANDLER_A, value = 0}, WorkerTask))
  queue = packet(nil, ID_DEVICE_A, KIND_DEVICE)
  queue = packet(queue, ID_DEVICE_A, KIND_DEVICE)
  queue = packet(queue, ID_DEVICE_A, KIND_DEVICE)
  s:addTask(ID_HANDLER_A, 2000, queue, setmetatable({scheduler = s}, HandlerTask))
  queue = packet(nil, ID_DEVICE_B, KIND_DEVICE)
  queue = packet(queue, ID_DEVICE_B, KIND_DEVICE)
  queue = packet(queue, ID_DEVICE_B, KIND_DEVICE)
  s:addTask(ID_HANDLER_B, 3000, queue, setmetatable({scheduler = s}, HandlerTask))
  s:addTask(ID_DEVICE_A, 4000, nil, setmetatable({scheduler = s}, DeviceTask))
  s:addTask(ID_DEVICE_B, 5000, nil, setmetatable({scheduler = s}, DeviceTask))
  s:schedule()
  return s
end

function benchmark()
  local queued, held = 0, 0
  for _ = 1, RUNS do
    local s = runOnce()
    queued = queued + s.queueCount
    held = held + s.holdCount
  end
  return queued .. " " .. held
end
