-- A dictionary and sorting workload: words made from syllables by a seeded generator are counted in
-- a table used as a dictionary, rare ones are deleted, the rest sorted by count and name with a
-- comparison function; then a list of numbers is sorted numerically and the words alphabetically.
-- The checksum samples the sorted lists (positions counted from 0, as in the other versions).
local WORDS = 300000
local SYLLABLES = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "qua", "xi", "po"}
local MODULUS = 2147483647

local seed = 42
-- The next value of the minimal standard generator, 1 to MODULUS - 1.
local function nextRandom()
  seed = (seed * 16807) % MODULUS
  return seed
end

local function makeWord()
  local syllableCount = 2 + nextRandom() % 3
  local word = ""
  for _ = 1, syllableCount do word = word .. SYLLABLES[nextRandom() % #SYLLABLES + 1] end
  return word
end

function benchmark()
  seed = 42
  local words = {}
  local counts = {}
  for i = 1, WORDS do
    local word = makeWord()
    words[i] = word
    local count = counts[word]
    if count then counts[word] = count + 1 else counts[word] = 1 end
  end
  -- Words seen once leave the dictionary.
  local seen = {}
  for word in pairs(counts) do seen[#seen + 1] = word end
  for _, word in ipairs(seen) do
    if counts[word] < 2 then counts[word] = nil end
  end
  local ranked = {}
  for word in pairs(counts) do ranked[#ranked + 1] = word end
  table.sort(ranked, function(a, b)
    local ca, cb = counts[a], counts[b]
    if ca ~= cb then return ca > cb end
    return a < b
  end)
  local checksum = #ranked
  for i = 1, #ranked do checksum = (checksum * 31 + counts[ranked[i]] * ((i - 1) % 97)) % 1000000007 end
  local top = table.concat({ranked[1], ranked[2], ranked[3], ranked[4], ranked[5]}, ",")

  local numbers = {}
  for i = 1, WORDS do numbers[i] = nextRandom() % 1000000 end
  table.sort(numbers)
  for i = 1, #numbers, 1000 do checksum = (checksum + numbers[i]) % 1000000007 end

  table.sort(words)
  for i = 1, #words, 1000 do checksum = (checksum + #words[i] * (i - 1)) % 1000000007 end
  return checksum .. " " .. top .. " " .. words[1] .. " " .. words[#words]
end
