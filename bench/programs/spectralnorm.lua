-- The spectral norm of the infinite matrix A with a(i, j) = 1 / ((i + j)(i + j + 1) / 2 + i + 1),
-- by the power method on A transposed times A, cut to N by N. The checksum is the norm. Indexes
-- run from 0 as in the other versions; the vectors are tables from 0 to N - 1.
local N = 2000
local ROUNDS = 10

local function a(i, j)
  local ij = i + j
  return 1.0 / (((ij * (ij + 1)) >> 1) + i + 1)
end

-- out = A v
local function multiplyA(v, out)
  for i = 0, N - 1 do
    local sum = 0.0
    for j = 0, N - 1 do sum = sum + a(i, j) * v[j] end
    out[i] = sum
  end
end

-- out = A^T v
local function multiplyATransposed(v, out)
  for i = 0, N - 1 do
    local sum = 0.0
    for j = 0, N - 1 do sum = sum + a(j, i) * v[j] end
    out[i] = sum
  end
end

local function multiplyATA(v, out, scratch)
  multiplyA(v, scratch)
  multiplyATransposed(scratch, out)
end

function benchmark()
  local u, v, scratch = {}, {}, {}
  for i = 0, N - 1 do u[i] = 1.0; v[i] = 0.0; scratch[i] = 0.0 end
  for _ = 1, ROUNDS do
    multiplyATA(u, v, scratch)
    multiplyATA(v, u, scratch)
  end
  local vBv, vv = 0.0, 0.0
  for i = 0, N - 1 do vBv = vBv + u[i] * v[i]; vv = vv + v[i] * v[i] end
  return string.format("%.9f", math.sqrt(vBv / vv))
end
