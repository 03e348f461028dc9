-- A small ray tracer: spheres on a ground sphere, one light, shadows and two levels of reflection,
-- with a new vector for every intermediate result. The checksum is a hash of the pixels, each
-- channel cut to 0..255.
local WIDTH = 1024
local HEIGHT = 768
local MAX_DEPTH = 2
local AMBIENT = 0.1
local sqrt, floor = math.sqrt, math.floor

local Vec3 = {}
Vec3.__index = Vec3
local function vec3(x, y, z) return setmetatable({x = x, y = y, z = z}, Vec3) end
function Vec3:add(o) return vec3(self.x + o.x, self.y + o.y, self.z + o.z) end
function Vec3:sub(o) return vec3(self.x - o.x, self.y - o.y, self.z - o.z) end
function Vec3:scale(s) return vec3(self.x * s, self.y * s, self.z * s) end
function Vec3:times(o) return vec3(self.x * o.x, self.y * o.y, self.z * o.z) end
function Vec3:dot(o) return self.x * o.x + self.y * o.y + self.z * o.z end
function Vec3:normalized() return self:scale(1 / sqrt(self:dot(self))) end

local Ray = {}
Ray.__index = Ray
local function ray(origin, direction) return setmetatable({origin = origin, direction = direction}, Ray) end
function Ray:at(t) return self.origin:add(self.direction:scale(t)) end

local Sphere = {}
Sphere.__index = Sphere
local function sphere(center, radius, color, reflectivity)
  return setmetatable({center = center, radius = radius, color = color, reflectivity = reflectivity}, Sphere)
end
-- The nearest distance along the ray (direction of length 1) past a small margin, or -1.
function Sphere:intersect(r)
  local offset = r.origin:sub(self.center)
  local b = offset:dot(r.direction)
  local c = offset:dot(offset) - self.radius * self.radius
  local discriminant = b * b - c
  if discriminant < 0 then return -1 end
  local root = sqrt(discriminant)
  local t = -b - root
  if t > 1e-4 then return t end
  t = -b + root
  if t > 1e-4 then return t end
  return -1
end

local function hit(s, distance) return {sphere = s, distance = distance} end

local Scene = {}
Scene.__index = Scene
local function scene()
  local spheres = {sphere(vec3(0, -1000, 0), 999, vec3(0.8, 0.8, 0.7), 0.2)}
  for i = 0, 8 do
    local angle = i * 0.7
    local center = vec3(math.cos(angle) * (1.2 + i * 0.25), 0.1 + (i % 3) * 0.45, 3 + math.sin(angle) * 1.5)
    local color = vec3(0.3 + (i % 3) * 0.3, 0.9 - (i % 4) * 0.2, 0.2 + (i % 2) * 0.6)
    spheres[#spheres + 1] = sphere(center, 0.35 + (i % 4) * 0.1, color, (i % 3) * 0.3)
  end
  return setmetatable({spheres = spheres, light = vec3(-0.5, 1, -0.7):normalized()}, Scene)
end
function Scene:nearest(r)
  local best = nil
  for _, s in ipairs(self.spheres) do
    local t = s:intersect(r)
    if t > 0 and (best == nil or t < best.distance) then best = hit(s, t) end
  end
  return best
end
function Scene:shade(r, depth)
  local h = self:nearest(r)
  if h == nil then
    local sky = 0.5 + 0.5 * r.direction.y
    return vec3(0.4 * sky, 0.6 * sky, sky)
  end
  local point = r:at(h.distance)
  local normal = point:sub(h.sphere.center):normalized()
  local brightness = AMBIENT
  local facing = normal:dot(self.light)
  if facing > 0 and self:nearest(ray(point, self.light)) == nil then
    brightness = brightness + facing * (1 - AMBIENT)
  end
  local color = h.sphere.color:scale(brightness)
  local reflectivity = h.sphere.reflectivity
  if reflectivity > 0 and depth < MAX_DEPTH then
    local bounce = r.direction:sub(normal:scale(2 * r.direction:dot(normal)))
    color = color:scale(1 - reflectivity):add(self:shade(ray(point, bounce), depth + 1):scale(reflectivity))
  end
  return color
end

local function channel(value)
  if value >= 1 then return 255 elseif value <= 0 then return 0 end
  return floor(value * 255)
end

function benchmark()
  local world = scene()
  local eye = vec3(0, 1, -3)
  local hash = 0
  for y = 0, HEIGHT - 1 do
    for x = 0, WIDTH - 1 do
      local direction = vec3((x - WIDTH / 2) / HEIGHT, (HEIGHT / 2 - y) / HEIGHT - 0.15, 1):normalized()
      local color = world:shade(ray(eye, direction), 0)
      hash = (hash * 31 + channel(color.x) * 65536 + channel(color.y) * 256 + channel(color.z)) % 1000000007
    end
  end
  return string.format("%d", hash)
end
