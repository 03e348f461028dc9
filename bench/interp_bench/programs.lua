-- The interpreter benchmark programs in Lua, the same work as programs.ls: int values as Lua
-- integers, Number values as floats.

function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
function bench_fib()
  return fib(20)
end

function bench_typedLoop()
  local sum = 0
  for i = 0, 99999 do
    sum = (sum + i * i) & 0xFFFFFF
  end
  return sum
end

local Point = {}
Point.__index = Point
function Point.new(x, y)
  return setmetatable({x = x, y = y}, Point)
end
function Point:lengthSquared()
  return self.x * self.x + self.y * self.y
end
function bench_properties()
  local p = Point.new(0.0, 0.0)
  local total = 0.0
  for i = 0.0, 19999.0 do
    p.x = i
    p.y = p.x + 1
    total = total + (p:lengthSquared() - p.x * p.y)
  end
  return total
end

function bench_strings()
  local text = ""
  for i = 0, 1999 do
    text = text .. ("item" .. i .. ";")
  end
  return #text
end

function difference(a, b)
  return a - b
end
function lessThan(a, b)
  return difference(a, b) < 0
end
-- The values the sorts take, and the checksum of their order.
function sortInput()
  local values = {}
  local x = 1
  for i = 1, 3000 do
    x = (x * 75 + 74) % 65537
    values[i] = x
  end
  return values
end
function weightedTotal(values)
  local total = 0
  for k = 0, 2999 do
    total = total + values[k + 1] * (k % 7)
  end
  return total
end
function bench_sortComparator()
  local values = sortInput()
  table.sort(values, lessThan)
  return weightedTotal(values)
end

local Cell = {}
Cell.__index = Cell
function Cell.new(value)
  return setmetatable({value = value}, Cell)
end
function bench_objectVectorRead()
  local cells = {}
  for c = 0, 63 do cells[c + 1] = Cell.new(c) end
  local total = 0
  for i = 0, 99999 do
    total = total + cells[(i & 63) + 1].value
  end
  return total
end

local function subclass(base, run)
  local class = setmetatable({run = run}, {__index = base})
  class.__index = class
  return class
end
local Job = {run = function(self, n) return n end}
Job.__index = Job
local AddJob = subclass(Job, function(self, n) return n + 1 end)
local SubtractJob = subclass(Job, function(self, n) return n - 1 end)
local DoubleJob = subclass(Job, function(self, n) return n + n end)
local HalfJob = subclass(Job, function(self, n) return n >> 1 end)
local Runner = {}
Runner.__index = Runner
function Runner.new(job)
  return setmetatable({job = job}, Runner)
end
function Runner:run(n)
  return self.job:run(n) & 0xFFFF
end
function bench_overriddenCallsInTurn()
  local runners = {Runner.new(setmetatable({}, AddJob)), Runner.new(setmetatable({}, SubtractJob)),
                   Runner.new(setmetatable({}, DoubleJob)), Runner.new(setmetatable({}, HalfJob))}
  local n = 1
  for i = 0, 24999 do
    n = runners[(i & 3) + 1]:run(n) + 3
  end
  return n
end

local STEP = 3
local MASK = 0xFFFF
local ConstantReader = {}
ConstantReader.__index = ConstantReader
function ConstantReader:sum(count)
  local total = 0
  for i = 0, count - 1 do
    total = (total + STEP) & MASK
  end
  return total
end
function bench_packageConstantRead()
  return setmetatable({}, ConstantReader):sum(50000)
end

local function addStep(total, step)
  return (total + step) & MASK
end
local FunctionCaller = {}
FunctionCaller.__index = FunctionCaller
function FunctionCaller:sum(count)
  local total = 0
  for i = 0, count - 1 do
    total = addStep(total, i)
  end
  return total
end
function bench_packageFunctionCall()
  return setmetatable({}, FunctionCaller):sum(50000)
end

function bench_mathSqrtCall()
  local sum = 0
  for i = 0, 99999 do
    sum = sum + math.sqrt(i)
  end
  return math.floor(sum)
end

function bench_scriptConstantRead()
  local total = 0
  for i = 0, 99999 do
    total = (total + STEP) & MASK
  end
  return total
end

function bench_siblingFunctionCall()
  local total = 0
  for i = 0, 99999 do
    total = addStep(total, i)
  end
  return total
end

generatorSeed = 1
function nextGenerated()
  generatorSeed = (generatorSeed * 16807) % 2147483647
  return generatorSeed
end
function bench_packageVariableStep()
  generatorSeed = 1
  local mixed = 0
  for i = 1, 100000 do
    mixed = mixed ~ (nextGenerated() & 0xFFFF)
  end
  return mixed
end

function bench_differenceSort()
  local values = sortInput()
  table.sort(values, function(a, b) return a < b end)
  return weightedTotal(values)
end
