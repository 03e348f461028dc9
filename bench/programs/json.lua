-- A JSON workload: records built as tables, written as JSON text and read back by the encoder and
-- decoder below (Lua has none of its own), their fields walked, then lines of text made with
-- table.concat, taken apart by a split function and searched and rewritten with patterns. The
-- checksum adds lengths and field values.
local RECORDS = 2000
local ROUNDS = 24
local NULL = setmetatable({}, {__name = "null"})
local concat, format, byte, sub, find = table.concat, string.format, string.byte, string.sub, string.find

-- ---- Encoding: arrays are tables with element 1, objects the other tables.
local escapes = {['"'] = '\\"', ['\\'] = '\\\\', ['\n'] = '\\n', ['\r'] = '\\r', ['\t'] = '\\t'}
local encodeValue
local function encodeString(s, out)
  out[#out + 1] = '"' .. s:gsub('["\\\n\r\t]', escapes) .. '"'
end
function encodeValue(v, out)
  local kind = type(v)
  if kind == "string" then
    encodeString(v, out)
  elseif kind == "number" then
    if math.type(v) == "integer" or v == math.floor(v) then out[#out + 1] = format("%d", v)
    else out[#out + 1] = format("%.17g", v) end
  elseif kind == "boolean" then
    out[#out + 1] = v and "true" or "false"
  elseif v == NULL then
    out[#out + 1] = "null"
  elseif v[1] ~= nil then
    out[#out + 1] = "["
    for i = 1, #v do
      if i > 1 then out[#out + 1] = "," end
      encodeValue(v[i], out)
    end
    out[#out + 1] = "]"
  else
    out[#out + 1] = "{"
    local first = true
    for key, value in pairs(v) do
      if not first then out[#out + 1] = "," end
      first = false
      encodeString(key, out)
      out[#out + 1] = ":"
      encodeValue(value, out)
    end
    out[#out + 1] = "}"
  end
end
local function stringify(v)
  local out = {}
  encodeValue(v, out)
  return concat(out)
end

-- ---- Decoding, by recursive descent; answers the value and the position after it.
local unescapes = {['"'] = '"', ['\\'] = '\\', ['/'] = '/', b = '\b', f = '\f', n = '\n', r = '\r', t = '\t'}
local decodeValue
local function skipSpace(text, pos) return find(text, "[^ \t\r\n]", pos) or #text + 1 end
local function decodeString(text, pos)
  -- pos is just past the opening quote.
  local stop = find(text, '["\\]', pos)
  if byte(text, stop) == 34 then return sub(text, pos, stop - 1), stop + 1 end
  local parts = {}
  while true do
    stop = find(text, '["\\]', pos)
    parts[#parts + 1] = sub(text, pos, stop - 1)
    if byte(text, stop) == 34 then return concat(parts), stop + 1 end
    parts[#parts + 1] = unescapes[sub(text, stop + 1, stop + 1)]
    pos = stop + 2
  end
end
function decodeValue(text, pos)
  pos = skipSpace(text, pos)
  local c = byte(text, pos)
  if c == 123 then -- {
    local object = {}
    pos = skipSpace(text, pos + 1)
    if byte(text, pos) == 125 then return object, pos + 1 end
    while true do
      local key
      key, pos = decodeString(text, skipSpace(text, pos) + 1)
      pos = skipSpace(text, pos) + 1 -- the colon
      object[key], pos = decodeValue(text, pos)
      pos = skipSpace(text, pos)
      c = byte(text, pos)
      pos = pos + 1
      if c == 125 then return object, pos end
    end
  elseif c == 91 then -- [
    local array = {}
    pos = skipSpace(text, pos + 1)
    if byte(text, pos) == 93 then return array, pos + 1 end
    while true do
      array[#array + 1], pos = decodeValue(text, pos)
      pos = skipSpace(text, pos)
      c = byte(text, pos)
      pos = pos + 1
      if c == 93 then return array, pos end
    end
  elseif c == 34 then
    return decodeString(text, pos + 1)
  elseif c == 116 then return true, pos + 4
  elseif c == 102 then return false, pos + 5
  elseif c == 110 then return NULL, pos + 4
  end
  local number = text:match("^-?%d+%.?%d*[eE]?[-+]?%d*", pos)
  return tonumber(number), pos + #number
end
local function parse(text) return (decodeValue(text, 1)) end

local function split(s, separator)
  local parts = {}
  local pos = 1
  while true do
    local at = find(s, separator, pos, true)
    if at == nil then
      parts[#parts + 1] = sub(s, pos)
      return parts
    end
    parts[#parts + 1] = sub(s, pos, at - 1)
    pos = at + #separator
  end
end

local function makeRecords(round)
  local records = {}
  for i = 0, RECORDS - 1 do
    local n = i + round
    records[#records + 1] = {
      id = n,
      name = "user" .. (n * 7) % 1000,
      email = "user" .. n .. "@example" .. (n % 13) .. ".org",
      score = ((n * 37) % 1000) / 8,
      active = n % 3 == 0,
      tags = {"t" .. (n % 5), "t" .. (n % 11), "group" .. (n % 4)},
      address = {street = (n % 200) .. " Main St", city = "City" .. (n % 17), zip = tostring(10000 + (n * 13) % 90000)},
      note = n % 10 == 0 and 'says "hi"\nthen leaves' or NULL,
    }
  end
  return records
end

function benchmark()
  local checksum = 0
  for round = 0, ROUNDS - 1 do
    local text = stringify(makeRecords(round))
    checksum = checksum + #text
    local parsed = parse(text)
    local lines = {}
    for i = 1, #parsed do
      local r = parsed[i]
      checksum = checksum + r.id + #r.tags + (r.active and 1 or 0) + #r.address.city + r.score * 8
      if r.note ~= NULL then checksum = checksum + #r.note end
      lines[#lines + 1] = r.name .. "," .. r.email .. "," .. r.address.zip .. "," .. concat(r.tags, ";")
    end
    local joined = concat(lines, "\n")
    local rows = split(joined, "\n")
    for i = 1, #rows do
      local fields = split(rows[i], ",")
      checksum = checksum + #fields[2] + #split(fields[4], ";")
    end
    for user, domain in joined:gmatch("user(%d+)@example(%d+)%.org") do
      checksum = checksum + tonumber(user) % 100 + #domain
    end
    checksum = checksum + #(joined:gsub("[aeiou]+", "_"))
  end
  return format("%d", checksum)
end
