-- DeltaBlue: the incremental solver of constraint hierarchies (constraints of several strengths over
-- variables; the solver keeps a plan that satisfies the strongest ones). Each run builds a chain of
-- equalities and a set of scale constraints and changes their inputs through edit constraints. The
-- checksum adds the values the plans computed and the marks the planner used.
local RUNS = 2500
local SIZE = 100
local NONE, FORWARD, BACKWARD = 0, 1, 2

-- A class whose methods fall back on its base's.
local function class(base)
  local c = {}
  c.__index = c
  if base then setmetatable(c, {__index = base}) end
  return c
end

local Strength = class()
local function strength(value, name) return setmetatable({value = value, name = name}, Strength) end
local function stronger(a, b) return a.value < b.value end
local function weaker(a, b) return a.value > b.value end
local function weakestOf(a, b) if weaker(a, b) then return a end return b end
local REQUIRED = strength(0, "required")
local STRONG_PREFERRED = strength(1, "strongPreferred")
local PREFERRED = strength(2, "preferred")
local STRONG_DEFAULT = strength(3, "strongDefault")
local NORMAL = strength(4, "normal")
local WEAK_DEFAULT = strength(5, "weakDefault")
local WEAKEST = strength(6, "weakest")
local WEAKER = {[0] = STRONG_PREFERRED, PREFERRED, STRONG_DEFAULT, NORMAL, WEAK_DEFAULT, WEAKEST, WEAKEST}
function Strength:nextWeaker() return WEAKER[self.value] end

local planner = nil

local Variable = class()
local function variable(name, value)
  return setmetatable({name = name, value = value, constraints = {}, determinedBy = nil, mark = 0,
                       walkStrength = WEAKEST, stay = true}, Variable)
end
function Variable:addConstraint(c) self.constraints[#self.constraints + 1] = c end
function Variable:removeConstraint(c)
  local list = self.constraints
  for i = 1, #list do
    if list[i] == c then table.remove(list, i); break end
  end
  if self.determinedBy == c then self.determinedBy = nil end
end

local Constraint = class()
function Constraint:addConstraint()
  self:addToGraph()
  planner:incrementalAdd(self)
end
-- Satisfies the constraint by choosing a method, if it can; answers the constraint it overrode.
function Constraint:satisfy(mark)
  self:chooseMethod(mark)
  if not self:isSatisfied() then
    if self.strength == REQUIRED then error("Could not satisfy a required constraint") end
    return nil
  end
  self:markInputs(mark)
  local out = self:output()
  local overridden = out.determinedBy
  if overridden ~= nil then overridden:markUnsatisfied() end
  out.determinedBy = self
  if not planner:addPropagate(self, mark) then error("Cycle encountered") end
  out.mark = mark
  return overridden
end
function Constraint:destroyConstraint()
  if self:isSatisfied() then planner:incrementalRemove(self) else self:removeFromGraph() end
end
function Constraint:isInput() return false end

local UnaryConstraint = class(Constraint)
local function unaryConstraint(kind, v, s)
  local c = setmetatable({strength = s, myOutput = v, satisfied = false}, kind)
  c:addConstraint()
  return c
end
function UnaryConstraint:addToGraph()
  self.myOutput:addConstraint(self)
  self.satisfied = false
end
function UnaryConstraint:chooseMethod(mark)
  self.satisfied = self.myOutput.mark ~= mark and stronger(self.strength, self.myOutput.walkStrength)
end
function UnaryConstraint:isSatisfied() return self.satisfied end
function UnaryConstraint:markInputs(_) end
function UnaryConstraint:output() return self.myOutput end
function UnaryConstraint:recalculate()
  self.myOutput.walkStrength = self.strength
  self.myOutput.stay = not self:isInput()
  if self.myOutput.stay then self:execute() end
end
function UnaryConstraint:markUnsatisfied() self.satisfied = false end
function UnaryConstraint:inputsKnown(_) return true end
function UnaryConstraint:removeFromGraph()
  if self.myOutput ~= nil then self.myOutput:removeConstraint(self) end
  self.satisfied = false
end

local StayConstraint = class(UnaryConstraint)
function StayConstraint:execute() end

local EditConstraint = class(UnaryConstraint)
function EditConstraint:isInput() return true end
function EditConstraint:execute() end

local BinaryConstraint = class(Constraint)
-- The direction in which the constraint flows: away from a marked variable, else from the
-- variable with the weaker walkabout strength.
function BinaryConstraint:chooseMethod(mark)
  local v1, v2 = self.v1, self.v2
  if v1.mark == mark then
    self.direction = (v2.mark ~= mark and stronger(self.strength, v2.walkStrength)) and FORWARD or NONE
  elseif v2.mark == mark then
    self.direction = (v1.mark ~= mark and stronger(self.strength, v1.walkStrength)) and BACKWARD or NONE
  elseif weaker(v1.walkStrength, v2.walkStrength) then
    self.direction = stronger(self.strength, v1.walkStrength) and BACKWARD or NONE
  else
    self.direction = stronger(self.strength, v2.walkStrength) and FORWARD or BACKWARD
  end
end
function BinaryConstraint:addToGraph()
  self.v1:addConstraint(self)
  self.v2:addConstraint(self)
  self.direction = NONE
end
function BinaryConstraint:isSatisfied() return self.direction ~= NONE end
function BinaryConstraint:markInputs(mark) self:input().mark = mark end
function BinaryConstraint:input() if self.direction == FORWARD then return self.v1 end return self.v2 end
function BinaryConstraint:output() if self.direction == FORWARD then return self.v2 end return self.v1 end
function BinaryConstraint:recalculate()
  local ihn, out = self:input(), self:output()
  out.walkStrength = weakestOf(self.strength, ihn.walkStrength)
  out.stay = ihn.stay
  if out.stay then self:execute() end
end
function BinaryConstraint:markUnsatisfied() self.direction = NONE end
function BinaryConstraint:inputsKnown(mark)
  local i = self:input()
  return i.mark == mark or i.stay or i.determinedBy == nil
end
function BinaryConstraint:removeFromGraph()
  if self.v1 ~= nil then self.v1:removeConstraint(self) end
  if self.v2 ~= nil then self.v2:removeConstraint(self) end
  self.direction = NONE
end

-- v2 = v1 * scale + offset, in either direction.
local ScaleConstraint = class(BinaryConstraint)
local function scaleConstraint(source, scale, offset, destination, s)
  local c = setmetatable({strength = s, v1 = source, v2 = destination, direction = NONE, scale = scale,
                          offset = offset}, ScaleConstraint)
  c:addConstraint()
  return c
end
function ScaleConstraint:addToGraph()
  BinaryConstraint.addToGraph(self)
  self.scale:addConstraint(self)
  self.offset:addConstraint(self)
end
function ScaleConstraint:removeFromGraph()
  BinaryConstraint.removeFromGraph(self)
  if self.scale ~= nil then self.scale:removeConstraint(self) end
  if self.offset ~= nil then self.offset:removeConstraint(self) end
end
function ScaleConstraint:markInputs(mark)
  BinaryConstraint.markInputs(self, mark)
  self.scale.mark = mark
  self.offset.mark = mark
end
function ScaleConstraint:execute()
  if self.direction == FORWARD then
    self.v2.value = self.v1.value * self.scale.value + self.offset.value
  else
    self.v1.value = (self.v2.value - self.offset.value) / self.scale.value
  end
end
function ScaleConstraint:recalculate()
  local ihn, out = self:input(), self:output()
  out.walkStrength = weakestOf(self.strength, ihn.walkStrength)
  out.stay = ihn.stay and self.scale.stay and self.offset.stay
  if out.stay then self:execute() end
end

local EqualityConstraint = class(BinaryConstraint)
local function equalityConstraint(v1, v2, s)
  local c = setmetatable({strength = s, v1 = v1, v2 = v2, direction = NONE}, EqualityConstraint)
  c:addConstraint()
  return c
end
function EqualityConstraint:execute()
  if self.direction == FORWARD then self.v2.value = self.v1.value else self.v1.value = self.v2.value end
end

local Plan = class()
function Plan:addConstraint(c) self.constraints[#self.constraints + 1] = c end
function Plan:execute()
  local list = self.constraints
  for i = 1, #list do list[i]:execute() end
end

local Planner = class()
function Planner:incrementalAdd(c)
  local mark = self:newMark()
  local overridden = c:satisfy(mark)
  while overridden ~= nil do overridden = overridden:satisfy(mark) end
end
function Planner:incrementalRemove(c)
  local out = c:output()
  c:markUnsatisfied()
  c:removeFromGraph()
  local unsatisfied = self:removePropagateFrom(out)
  local s = REQUIRED
  repeat
    for i = 1, #unsatisfied do
      local u = unsatisfied[i]
      if u.strength == s then self:incrementalAdd(u) end
    end
    s = s:nextWeaker()
  until s == WEAKEST
end
function Planner:newMark()
  self.currentMark = self.currentMark + 1
  return self.currentMark
end
function Planner:makePlan(sources)
  local mark = self:newMark()
  local plan = setmetatable({constraints = {}}, Plan)
  local todo = sources
  while #todo > 0 do
    local c = table.remove(todo, 1)
    if c:output().mark ~= mark and c:inputsKnown(mark) then
      plan:addConstraint(c)
      c:output().mark = mark
      self:addConstraintsConsumingTo(c:output(), todo)
    end
  end
  return plan
end
function Planner:extractPlanFromConstraints(constraints)
  local sources = {}
  for i = 1, #constraints do
    local c = constraints[i]
    if c:isInput() and c:isSatisfied() then sources[#sources + 1] = c end
  end
  return self:makePlan(sources)
end
function Planner:addPropagate(c, mark)
  local todo = {c}
  while #todo > 0 do
    local d = table.remove(todo, 1)
    if d:output().mark == mark then
      self:incrementalRemove(c)
      return false
    end
    d:recalculate()
    self:addConstraintsConsumingTo(d:output(), todo)
  end
  return true
end
function Planner:removePropagateFrom(out)
  out.determinedBy = nil
  out.walkStrength = WEAKEST
  out.stay = true
  local unsatisfied = {}
  local todo = {out}
  while #todo > 0 do
    local v = table.remove(todo, 1)
    local list = v.constraints
    for i = 1, #list do
      local c = list[i]
      if not c:isSatisfied() then unsatisfied[#unsatisfied + 1] = c end
    end
    local determining = v.determinedBy
    for i = 1, #list do
      local nextConstraint = list[i]
      if nextConstraint ~= determining and nextConstraint:isSatisfied() then
        nextConstraint:recalculate()
        todo[#todo + 1] = nextConstraint:output()
      end
    end
  end
  return unsatisfied
end
function Planner:addConstraintsConsumingTo(v, coll)
  local determining = v.determinedBy
  local list = v.constraints
  for i = 1, #list do
    local c = list[i]
    if c ~= determining and c:isSatisfied() then coll[#coll + 1] = c end
  end
end

-- A chain of n + 1 variables held equal, its last one staying; the first one is edited.
local function chainTest(n)
  planner = setmetatable({currentMark = 0}, Planner)
  local prev, first, last = nil, nil, nil
  for i = 0, n do
    local v = variable("v" .. i, 0)
    if prev ~= nil then equalityConstraint(prev, v, REQUIRED) end
    if i == 0 then first = v end
    if i == n then last = v end
    prev = v
  end
  unaryConstraint(StayConstraint, last, STRONG_DEFAULT)
  local edit = unaryConstraint(EditConstraint, first, PREFERRED)
  local plan = planner:extractPlanFromConstraints({edit})
  local total = 0
  for i = 0, 99 do
    first.value = i
    plan:execute()
    if last.value ~= i then error("Chain test failed") end
    total = total + last.value
  end
  return total + planner.currentMark
end

local function change(v, newValue)
  local edit = unaryConstraint(EditConstraint, v, PREFERRED)
  local plan = planner:extractPlanFromConstraints({edit})
  for _ = 1, 10 do
    v.value = newValue
    plan:execute()
  end
  edit:destroyConstraint()
end

-- n pairs of variables joined by scale constraints over one scale and one offset; each side and
-- then the scale and the offset are changed.
local function projectionTest(n)
  planner = setmetatable({currentMark = 0}, Planner)
  local scale = variable("scale", 10)
  local offset = variable("offset", 1000)
  local src, dst = nil, nil
  local dests = {}
  for i = 0, n - 1 do
    src = variable("src" .. i, i)
    dst = variable("dst" .. i, i)
    dests[i] = dst
    unaryConstraint(StayConstraint, src, NORMAL)
    scaleConstraint(src, scale, offset, dst, REQUIRED)
  end
  change(src, 17)
  if dst.value ~= 1170 then error("Projection test 1 failed") end
  change(dst, 1050)
  if src.value ~= 5 then error("Projection test 2 failed") end
  change(scale, 5)
  for i = 0, n - 2 do
    if dests[i].value ~= i * 5 + 1000 then error("Projection test 3 failed") end
  end
  change(offset, 2000)
  local total = 0
  for i = 0, n - 2 do
    if dests[i].value ~= i * 5 + 2000 then error("Projection test 4 failed") end
    total = total + dests[i].value
  end
  return total + planner.currentMark
end

function benchmark()
  local checksum = 0
  for _ = 1, RUNS do checksum = checksum + chainTest(SIZE) + projectionTest(SIZE) end
  return string.format("%d", checksum)
end
