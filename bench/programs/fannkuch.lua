-- Fannkuch-redux: every permutation of 1..N in the order of the counting scheme below; each is
-- flipped (its first k elements reversed, k its first element) until 1 comes first. The checksum
-- is the alternating sum of the flip counts and the largest count. Arrays are indexed from 0.
local N = 10

function benchmark()
  local perm, perm1, count = {}, {}, {}
  for i = 0, N - 1 do perm1[i] = i; perm[i] = 0; count[i] = 0 end
  local maxFlips, checksum, permutationIndex, r = 0, 0, 0, N
  while true do
    while r ~= 1 do count[r - 1] = r; r = r - 1 end
    for i = 0, N - 1 do perm[i] = perm1[i] end
    local flips = 0
    local first = perm[0]
    while first ~= 0 do
      local lo, hi = 0, first
      while lo < hi do
        perm[lo], perm[hi] = perm[hi], perm[lo]
        lo = lo + 1; hi = hi - 1
      end
      flips = flips + 1
      first = perm[0]
    end
    if flips > maxFlips then maxFlips = flips end
    if permutationIndex % 2 == 0 then checksum = checksum + flips else checksum = checksum - flips end
    -- The next permutation: rotate the first r + 1 elements left until a counter is left over.
    while true do
      if r == N then return checksum .. " " .. maxFlips end
      local perm0 = perm1[0]
      for i = 0, r - 1 do perm1[i] = perm1[i + 1] end
      perm1[r] = perm0
      count[r] = count[r] - 1
      if count[r] > 0 then break end
      r = r + 1
    end
    permutationIndex = permutationIndex + 1
  end
end
