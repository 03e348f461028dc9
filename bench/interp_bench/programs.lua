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
function bench_sortComparator()
  local values = {}
  local x = 1
  for i = 1, 3000 do
    x = (x * 75 + 74) % 65537
    values[i] = x
  end
  table.sort(values, lessThan)
  local total = 0
  for k = 0, 2999 do
    total = total + values[k + 1] * (k % 7)
  end
  return total
end
