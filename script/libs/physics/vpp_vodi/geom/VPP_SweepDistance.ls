// Distances between shapes and the times of impact found from them.
//
// `distance` measures two convex shapes (circles, polygons) on their current world data: the result
// is positive when they are apart and negative when they overlap, its magnitude then the depth along
// the axis. When the result is below `upperBound`, w1 is a point of s1, w2 one of s2 and axis the unit
// vector from s1 towards s2, with w2 = w1 + axis * result; otherwise the outputs mean nothing, and an
// axis that separates the shapes by more than the bound ends the search at once (the result then
// only proves the distance greater than the bound). Circle lengths come from the fast inverse square
// root; polygon pairs use the exact one.
//
// The sweeps advance a pair conservatively through the step: measure the distance at a trial time,
// then move on by the most the bodies' speeds allow without the shapes passing through each other,
// until they come within `Config.distanceThresholdCCD` (the distance measured with `negRadius` added)
// or the step ends. The static sweep moves only the body of s1; the dynamic one moves both.
package vpp_vodi.geom {
  import vodi.Config;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Shape;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_SweepDistance {
    // The most trial times of one sweep before it gives up, and the least advancement of one.
    private static const SWEEP_ITERATIONS:int = 40;
    private static const LEAST_ADVANCE:Number = 1e-6;

    public function VPP_SweepDistance() {}

    public static function distance(s1:VPP_Shape, s2:VPP_Shape, w1:VPP_Vec2, w2:VPP_Vec2, axis:VPP_Vec2,
                                    upperBound:Number = 1e100):Number {
      if (s1.type == VPP_Flags.id_ShapeType_CIRCLE) {
        if (s2.type == VPP_Flags.id_ShapeType_CIRCLE) return circlesDistance(s1, s2, w1, w2, axis, upperBound);
        // The polygon's measure turned round: its axis runs from the polygon to the circle.
        var sep:Number = circlePolygonDistance(s2.polygon, s1, w2, w1, axis, upperBound);
        axis.x = -axis.x;
        axis.y = -axis.y;
        return sep;
      }
      if (s2.type == VPP_Flags.id_ShapeType_CIRCLE) return circlePolygonDistance(s1.polygon, s2, w1, w2, axis, upperBound);
      return polygonsDistance(s1.polygon, s2.polygon, w1, w2, axis, upperBound);
    }

    // The least distance over the shape pairs of two bodies, its witnesses in w1 and w2 (left as they
    // were, with 1e100 returned, when a body has no shapes). Each pair is measured with the best
    // distance so far as its bound, so a pair farther apart is given up at its first separating axis.
    public static function distanceBody(b1:VPP_Body, b2:VPP_Body, w1:VPP_Vec2, w2:VPP_Vec2):Number {
      var c1:VPP_Vec2 = VPP_Vec2.get(0, 0);
      var c2:VPP_Vec2 = VPP_Vec2.get(0, 0);
      var axis:VPP_Vec2 = VPP_Vec2.get(0, 0);
      var min:Number = 1e100;
      for (var n1:VNPNode_VPP_Shape = b1.shapes.head; n1 != null; n1 = n1.next) {
        for (var n2:VNPNode_VPP_Shape = b2.shapes.head; n2 != null; n2 = n2.next) {
          var d:Number = distance(n1.elt, n2.elt, c1, c2, axis, min);
          if (d < min) {
            w1.x = c1.x;
            w1.y = c1.y;
            w2.x = c2.x;
            w2.y = c2.y;
            min = d;
          }
        }
      }
      c1.release();
      c2.release();
      axis.release();
      return min;
    }

    // Concentric circles take the axis (1, 0).
    private static function circlesDistance(s1:VPP_Shape, s2:VPP_Shape, w1:VPP_Vec2, w2:VPP_Vec2, axis:VPP_Vec2,
                                            upperBound:Number):Number {
      var r1:Number = s1.radius;
      var r2:Number = s2.radius;
      var dx:Number = s2.worldCOMx - s1.worldCOMx;
      var dy:Number = s2.worldCOMy - s1.worldCOMy;
      var len:Number = VPP_FastSqrt.fastSqrt(dx * dx + dy * dy);
      var sep:Number = len - (r1 + r2);
      if (sep < upperBound) {
        var nx:Number = 1;
        var ny:Number = 0;
        if (len != 0) {
          var k:Number = 1 / len;
          nx = dx * k;
          ny = dy * k;
        }
        w1.x = s1.worldCOMx + nx * r1;
        w1.y = s1.worldCOMy + ny * r1;
        w2.x = s2.worldCOMx - nx * r2;
        w2.y = s2.worldCOMy - ny * r2;
        axis.x = nx;
        axis.y = ny;
      }
      return sep;
    }

    // Polygon p against circle c, the axis from the polygon towards the circle: the face deepest under
    // the circle, then its end vertex when the centre lies beyond that end along the face. The loop
    // reads the polygon's flat world data alone; a shape at NaN leaves no face, and the missing data
    // end in the null-reference error.
    private static function circlePolygonDistance(p:VPP_Polygon, c:VPP_Shape, wp:VPP_Vec2, wc:VPP_Vec2,
                                                  axis:VPP_Vec2, upperBound:Number):Number {
      var cx:Number = c.worldCOMx;
      var cy:Number = c.worldCOMy;
      var r:Number = c.radius;
      var best:Number = -1e100;
      var face:int = -1;
      if (p.zip_flat) p.writeFlat();
      var lines:Vector.<Number> = p.gflat;
      var end:int = p.edgeCnt * 5;
      for (var at:int = 0; at < end; at += 5) {
        var s:Number = lines[int(at + 2)] * cx + lines[int(at + 3)] * cy - lines[int(at + 4)] - r;
        if (s > upperBound) return s;
        if (s > best) {
          best = s;
          face = at;
        }
      }
      if (best >= upperBound) return best;
      if (face < 0) lines = null;
      var nx:Number = lines[int(face + 2)];
      var ny:Number = lines[int(face + 3)];
      var tc:Number = cy * nx - cx * ny;
      // The end vertex beyond which the centre lies: -1 the first, 1 the second, 0 neither.
      var side:int = 0;
      if (tc <= lines[int(face + 1)] * nx - lines[face] * ny) {
        side = -1;
      } else if (tc >= lines[int(face + 6)] * nx - lines[int(face + 5)] * ny) {
        side = 1;
      }
      if (side == 0) {
        wc.x = cx - nx * r;
        wc.y = cy - ny * r;
        wp.x = wc.x - nx * best;
        wp.y = wc.y - ny * best;
        axis.x = nx;
        axis.y = ny;
        return best;
      }
      var corner:int = side < 0 ? face : face + 5;
      var vx:Number = lines[corner];
      var vy:Number = lines[int(corner + 1)];
      var dx:Number = cx - vx;
      var dy:Number = cy - vy;
      var len:Number = VPP_FastSqrt.fastSqrt(dx * dx + dy * dy);
      var sep:Number = len - r;
      if (sep < upperBound) {
        var mx:Number = 1;
        var my:Number = 0;
        if (len != 0) {
          var k:Number = 1 / len;
          mx = dx * k;
          my = dy * k;
        }
        wp.x = vx;
        wp.y = vy;
        wc.x = cx - mx * r;
        wc.y = cy - my * r;
        axis.x = mx;
        axis.y = my;
      }
      return sep;
    }

    // The separation of the best separating axis so far over both polygons' edges, and whether an
    // edge separated the two by more than the bound.
    private static var bestSep:Number = 0;
    private static var axesSeparated:Boolean = false;

    // Carries the axis search on over the edges of `of` against the vertices of `other`: the position
    // in `of`'s flat world data of the edge that replaced the best axis, or -1; an edge only replaces
    // the best one with a strictly larger separation, so on a tie the first polygon's edge stays.
    // `axesSeparated` is set when an edge separated the two by more than the bound (bestSep is then
    // its separation). Both polygons are read from their flat world data, each through a local; the
    // best separation is kept in a local while the loops run and stored back once. A vertex scan
    // stops once its edge cannot beat the best one: the best separation never exceeds the bound, so
    // such an edge neither separates nor replaces it.
    private static function searchAxes(of:VPP_Polygon, other:VPP_Polygon, upperBound:Number):int {
      var best:Number = bestSep;
      var edge:int = -1;
      if (of.zip_flat) of.writeFlat();
      var lines:Vector.<Number> = of.gflat;
      if (other.zip_flat) other.writeFlat();
      var points:Vector.<Number> = other.gflat;
      var end:int = of.edgeCnt * 5;
      var last:int = points.length - 2;
      for (var at:int = 0; at < end; at += 5) {
        var nx:Number = lines[int(at + 2)];
        var ny:Number = lines[int(at + 3)];
        var projection:Number = lines[int(at + 4)];
        var min:Number = 1e100;
        for (var v:int = 0; v < last; v += 5) {
          var k:Number = nx * points[v] + ny * points[int(v + 1)];
          if (k < min) min = k;
          if (min - projection <= best) break;
        }
        var s:Number = min - projection;
        if (s > upperBound) {
          bestSep = s;
          axesSeparated = true;
          return -1;
        }
        if (s > best) {
          best = s;
          edge = at;
        }
      }
      bestSep = best;
      return edge;
    }

    // The best axis's edge is the reference edge; the incident edge is the other polygon's edge that
    // faces it most. Apart, the distance is the closest approach of the two edges as segments; overlapping,
    // the deeper end of the incident edge, clipped to the reference edge's span, below the reference
    // edge's line. The edges are read from the polygons' flat world data, which the axis searches
    // brought up to date; with neither polygon giving an edge (shapes at NaN) the missing data end in
    // the null-reference error.
    private static function polygonsDistance(a:VPP_Polygon, b:VPP_Polygon, w1:VPP_Vec2, w2:VPP_Vec2, axis:VPP_Vec2,
                                             upperBound:Number):Number {
      bestSep = -1e100;
      axesSeparated = false;
      var own:int = searchAxes(a, b, upperBound);
      if (axesSeparated || bestSep >= upperBound) return bestSep;
      var at:int = searchAxes(b, a, upperBound);
      if (axesSeparated || bestSep >= upperBound) return bestSep;
      var best:Number = bestSep;
      // The reference edge is the first polygon's unless an edge of the second beat its best.
      var first:Boolean = at < 0 && own >= 0;
      if (at < 0) at = own;
      var lines:Vector.<Number> = at < 0 ? null : (first ? a : b).gflat;
      var incidentPolygon:VPP_Polygon = first ? b : a;
      var wr:VPP_Vec2 = first ? w1 : w2;
      var wi:VPP_Vec2 = first ? w2 : w1;
      var nx:Number = lines[int(at + 2)];
      var ny:Number = lines[int(at + 3)];
      var others:Vector.<Number> = incidentPolygon.gflat;
      var end:int = incidentPolygon.edgeCnt * 5;
      var incident:int = -1;
      var lowest:Number = 1e100;
      for (var i:int = 0; i < end; i += 5) {
        var d:Number = nx * others[int(i + 2)] + ny * others[int(i + 3)];
        if (d < lowest) {
          lowest = d;
          incident = i;
        }
      }
      axis.x = first ? nx : -nx;
      axis.y = first ? ny : -ny;
      var r0x:Number = lines[at];
      var r0y:Number = lines[int(at + 1)];
      var r1x:Number = lines[int(at + 5)];
      var r1y:Number = lines[int(at + 6)];
      var i0x:Number = others[incident];
      var i0y:Number = others[int(incident + 1)];
      var i1x:Number = others[int(incident + 5)];
      var i1y:Number = others[int(incident + 6)];
      if (best >= 0) return edgesDistance(r0x, r0y, r1x, r1y, i0x, i0y, i1x, i1y, wr, wi, w1, w2, axis);
      var ti0:Number = i0y * nx - i0x * ny;
      var ti1:Number = i1y * nx - i1x * ny;
      var k:Number = 1 / (ti0 - ti1);
      var ex:Number = i1x - i0x;
      var ey:Number = i1y - i0y;
      var a0x:Number = i0x;
      var a0y:Number = i0y;
      var f0:Number = (ti0 - (r1y * nx - r1x * ny)) * k;
      // The tolerance read once: each read of another class's static finds the class by name.
      var epsilon:Number = Config.epsilon;
      if (f0 > epsilon) {
        a0x += ex * f0;
        a0y += ey * f0;
      }
      var a1x:Number = i1x;
      var a1y:Number = i1y;
      var f1:Number = (ti1 - (r0y * nx - r0x * ny)) * k;
      if (f1 < -epsilon) {
        a1x += ex * f1;
        a1y += ey * f1;
      }
      var projection:Number = lines[int(at + 4)];
      var p0:Number = nx * a0x + ny * a0y - projection;
      var p1:Number = nx * a1x + ny * a1y - projection;
      if (p1 <= p0) {
        a0x = a1x;
        a0y = a1y;
        p0 = p1;
      }
      wi.x = a0x;
      wi.y = a0y;
      wr.x = a0x - nx * p0;
      wr.y = a0y - ny * p0;
      return p0;
    }

    // The closest points of the reference segment (r0x, r0y)-(r1x, r1y) and the incident segment
    // (i0x, i0y)-(i1x, i1y): the nearer of each incident end's closest point on the reference and each
    // reference end's closest point on the incident segment (ties go to the latter). The axis joins
    // the witnesses unless they meet.
    private static function edgesDistance(r0x:Number, r0y:Number, r1x:Number, r1y:Number, i0x:Number, i0y:Number,
                                          i1x:Number, i1y:Number, wr:VPP_Vec2, wi:VPP_Vec2, w1:VPP_Vec2, w2:VPP_Vec2,
                                          axis:VPP_Vec2):Number {
      var d1x:Number = r1x - r0x;
      var d1y:Number = r1y - r0y;
      var d2x:Number = i1x - i0x;
      var d2y:Number = i1y - i0y;
      var l1:Number = d1x * d1x + d1y * d1y;
      var l2:Number = d2x * d2x + d2y * d2y;
      var fa:Number = clamp((d1x * (i0x - r0x) + d1y * (i0y - r0y)) / l1);
      var pax:Number = r0x + d1x * fa;
      var pay:Number = r0y + d1y * fa;
      var qa:Number = (pax - i0x) * (pax - i0x) + (pay - i0y) * (pay - i0y);
      var fb:Number = clamp((d1x * (i1x - r0x) + d1y * (i1y - r0y)) / l1);
      var pbx:Number = r0x + d1x * fb;
      var pby:Number = r0y + d1y * fb;
      var qb:Number = (pbx - i1x) * (pbx - i1x) + (pby - i1y) * (pby - i1y);
      var fc:Number = clamp((d2x * (r0x - i0x) + d2y * (r0y - i0y)) / l2);
      var pcx:Number = i0x + d2x * fc;
      var pcy:Number = i0y + d2y * fc;
      var qc:Number = (pcx - r0x) * (pcx - r0x) + (pcy - r0y) * (pcy - r0y);
      var fd:Number = clamp((d2x * (r1x - i0x) + d2y * (r1y - i0y)) / l2);
      var pdx:Number = i0x + d2x * fd;
      var pdy:Number = i0y + d2y * fd;
      var qd:Number = (pdx - r1x) * (pdx - r1x) + (pdy - r1y) * (pdy - r1y);
      // The nearer incident end with its point on the reference edge, then the nearer reference end.
      var xq:Number = qa;
      var xpx:Number = pax;
      var xpy:Number = pay;
      var xvx:Number = i0x;
      var xvy:Number = i0y;
      if (qa >= qb) {
        xq = qb;
        xpx = pbx;
        xpy = pby;
        xvx = i1x;
        xvy = i1y;
      }
      var yq:Number = qc;
      var ypx:Number = pcx;
      var ypy:Number = pcy;
      var yvx:Number = r0x;
      var yvy:Number = r0y;
      if (qc >= qd) {
        yq = qd;
        ypx = pdx;
        ypy = pdy;
        yvx = r1x;
        yvy = r1y;
      }
      var dist:Number;
      if (xq < yq) {
        wr.x = xpx;
        wr.y = xpy;
        wi.x = xvx;
        wi.y = xvy;
        dist = Math.sqrt(xq);
      } else {
        wi.x = ypx;
        wi.y = ypy;
        wr.x = yvx;
        wr.y = yvy;
        dist = Math.sqrt(yq);
      }
      if (dist != 0) {
        var k:Number = 1 / dist;
        axis.x = (w2.x - w1.x) * k;
        axis.y = (w2.y - w1.y) * k;
      }
      return dist;
    }

    private static function clamp(x:Number):Number {
      return x < 0 ? 0 : x > 1 ? 1 : x;
    }

    // The sweep of s1's body past s2 held still.
    public static function staticSweep(toi:VPP_ToiEvent, timeStep:Number, lowerBound:Number, negRadius:Number):void {
      var b1:VPP_Body = toi.s1.body as VPP_Body;
      var angBias:Number = toi.s1.sweepCoef * Math.abs(b1.sweep_angvel);
      advance(toi, null, -b1.velx, -b1.vely, angBias, timeStep, lowerBound, negRadius, false);
    }

    // The sweep of both bodies. Unless the public convex cast asks (`userAPI`) or a kinematic body takes
    // part, a pair too slow to pass through each other within a step is not swept: it gets toi -1 and
    // `failed`, nothing moved or measured. For the convex cast the first time within the threshold is
    // the answer, whether the witnesses close or slide apart there.
    public static function dynamicSweep(toi:VPP_ToiEvent, timeStep:Number, lowerBound:Number, negRadius:Number,
                                        userAPI:Boolean = false):void {
      var b1:VPP_Body = toi.s1.body as VPP_Body;
      var b2:VPP_Body = toi.s2.body as VPP_Body;
      var dx:Number = b2.velx - b1.velx;
      var dy:Number = b2.vely - b1.vely;
      var angBias:Number = toi.s1.sweepCoef * Math.abs(b1.angvel) + toi.s2.sweepCoef * Math.abs(b2.angvel);
      if (!userAPI && !toi.kinematic && dx * dx + dy * dy < Config.dynamicSweepLinearThreshold * Config.dynamicSweepLinearThreshold &&
          angBias < Config.dynamicSweepAngularThreshold) {
        toi.toi = -1;
        toi.failed = true;
        return;
      }
      advance(toi, b2, dx, dy, angBias, timeStep, lowerBound, negRadius, userAPI);
    }

    // The separation at the last trial time (negRadius added) and the rate (dx, dy) · axis at which
    // the linear motion changes it.
    private static var trialSep:Number = 0;
    private static var trialDot:Number = 0;

    // The advancement loop of both sweeps; `b2` is the body of s2 when it moves too, else null.
    private static function advance(toi:VPP_ToiEvent, b2:VPP_Body, dx:Number, dy:Number, angBias:Number,
                                    timeStep:Number, lowerBound:Number, negRadius:Number, userAPI:Boolean):void {
      var threshold:Number = Config.distanceThresholdCCD;
      var tau:Number = lowerBound;
      var iterations:int = 0;
      while (true) {
        evaluate(toi, b2, dx, dy, tau * timeStep, negRadius);
        if (trialSep < threshold) {
          if (userAPI || closing(toi, b2)) {
            toi.toi = tau;
            return;
          }
        }
        // The fastest the separation can shrink, per unit of the step's fraction.
        var denom:Number = (angBias - trialDot) * timeStep;
        if (denom <= 0) {
          toi.toi = -1;
          return;
        }
        var step:Number = trialSep / denom;
        if (step < LEAST_ADVANCE) step = LEAST_ADVANCE;
        var next:Number = tau + step;
        if (next >= 1) break;
        iterations++;
        if (iterations == SWEEP_ITERATIONS) {
          if (trialSep > negRadius) toi.failed = true;
          toi.toi = next;
          return;
        }
        tau = next;
      }
      // The step ends before the next trial time: the pair at the end of the step decides.
      evaluate(toi, b2, dx, dy, timeStep, negRadius);
      toi.toi = trialSep < threshold && (userAPI || closing(toi, b2)) ? 1 : -1;
    }

    // Within the threshold: whether the witnesses close along the axis (or the pair is deeper than half
    // the threshold) so the time counts; sliding apart marks the event slipped.
    private static function closing(toi:VPP_ToiEvent, b2:VPP_Body):Boolean {
      var b1:VPP_Body = toi.s1.body as VPP_Body;
      var proj:Number = trialDot - turnRate(b1, toi.c1, toi.axis);
      if (b2 != null) proj += turnRate(b2, toi.c2, toi.axis);
      if (proj > 0) toi.slipped = true;
      return proj <= 0 || trialSep < 0.5 * Config.distanceThresholdCCD;
    }

    // How fast the body's turn moves the world point p along the axis.
    private static function turnRate(b:VPP_Body, p:VPP_Vec2, axis:VPP_Vec2):Number {
      return b.sweep_angvel * (axis.y * (p.x - b.posx) - axis.x * (p.y - b.posy));
    }

    // Places the moving bodies and their shapes at the time t of the step and measures the pair.
    private static function evaluate(toi:VPP_ToiEvent, b2:VPP_Body, dx:Number, dy:Number, t:Number,
                                     negRadius:Number):void {
      VPP_SweepMotion.advanceToSweepTime(toi.s1.body as VPP_Body, t);
      VPP_SweepMotion.refreshSweptGeometry(toi.s1);
      if (b2 != null) {
        VPP_SweepMotion.advanceToSweepTime(b2, t);
        VPP_SweepMotion.refreshSweptGeometry(toi.s2);
      }
      trialSep = distance(toi.s1, toi.s2, toi.c1, toi.c2, toi.axis) + negRadius;
      trialDot = dx * toi.axis.x + dy * toi.axis.y;
    }
  }
}
