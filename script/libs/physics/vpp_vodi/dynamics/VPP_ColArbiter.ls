// A collision between two shapes of different bodies: its contact points (the `contacts` list and,
// in the same order, their solver halves in `innards`), the normal from the first shape towards the
// second, and what the position solve needs to measure the separation again as the bodies move: the
// kind of contact (`ptype`: a face of the first or second shape, or a circle), the reference face in
// its body's frame, and a radius.
//
// Each step's pre-step mixes the shapes' materials when they changed, drops contacts the narrow phase
// has not produced for `Config.arbiterExpirationDelay` steps, picks the one or two contacts the solver
// works on (`c1`, `c2` with their owners `oc1`, `oc2`) and prepares their arms, effective masses,
// bounce and friction, and for two contacts the 2x2 block of their normal impulses (`Ka`, `Kb`, `Kc`
// and its inverse `kMassa`, `kMassb`, `kMassc`). Impulses carried from the previous step are scaled
// by the ratio of the step lengths. Released arbiters wait in a free list chained through `next`.
package vpp_vodi.dynamics {
  import vodi.Config;
  import vodi.dynamics.ContactList;
  import vodi.geom.Vec2;

  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_Const;
  import vpp_vodi.util.VPP_Flags;

  public final class VPP_ColArbiter extends VPP_Arbiter {
    public static const FACE1:int = 0;
    public static const FACE2:int = 1;
    public static const CIRCLE:int = 2;

    public static var vpp_pool:VPP_ColArbiter = null;

    // What the solver's iterations read comes first, in the order they read it: an object's slots are
    // laid out in declaration order (its 4-byte values, then its references, then its Numbers), so
    // these share as few cache lines as they can.
    public var ptype:int = 0;
    // The reference face belongs to the second shape.
    public var rev:Boolean = false;
    public var hc2:Boolean = false;
    // The solved contacts.
    public var c1:VPP_IContact = null;
    public var c2:VPP_IContact = null;
    public var nx:Number = 0;
    public var ny:Number = 0;
    public var radius:Number = 0;
    public var surfacex:Number = 0;
    public var surfacey:Number = 0;
    public var k1x:Number = 0;
    public var k1y:Number = 0;
    public var rt1a:Number = 0;
    public var rt1b:Number = 0;
    public var rn1a:Number = 0;
    public var rn1b:Number = 0;
    public var k2x:Number = 0;
    public var k2y:Number = 0;
    public var rt2a:Number = 0;
    public var rt2b:Number = 0;
    public var rn2a:Number = 0;
    public var rn2b:Number = 0;
    public var Ka:Number = 0;
    public var Kb:Number = 0;
    public var Kc:Number = 0;
    public var kMassa:Number = 0;
    public var kMassb:Number = 0;
    public var kMassc:Number = 0;
    public var lnormx:Number = 0;
    public var lnormy:Number = 0;
    public var lproj:Number = 0;
    public var biasCoef:Number = 0;
    public var rMass:Number = 0;
    public var jrAcc:Number = 0;

    public var s1:VPP_Shape = null;
    public var s2:VPP_Shape = null;
    // At least one of the bodies is not dynamic: the arbiter is filed in the space's `c_arbiters_true`.
    public var stat:Boolean = false;
    public var contacts:VPP_Contact = null;
    // The first of `contacts` (null for none), kept so that knownContact reads it without loading the
    // list's sentinel, a record of its own elsewhere in memory: claimContact puts each new contact at
    // the front, and a walk dropping the first contact moves this to the one after it.
    public var newest:VPP_Contact = null;
    public var innards:VPP_IContact = null;
    public var __ref_edge1:VPP_Edge = null;
    public var __ref_edge2:VPP_Edge = null;
    // With one reference edge: -1 for a contact at its first vertex, 1 at its second, 0 on its face.
    public var __ref_vertex:int = 0;

    // The mixed coefficients, recomputed while `invalidated` unless the user set them.
    public var restitution:Number = 0;
    public var dyn_fric:Number = 0;
    public var stat_fric:Number = 0;
    public var rfric:Number = 0;
    public var userdef_restitution:Boolean = false;
    public var userdef_dyn_fric:Boolean = false;
    public var userdef_stat_fric:Boolean = false;
    public var userdef_rfric:Boolean = false;
    public var invalidated:Boolean = false;
    // The public normal, made on first read.
    public var wrap_normal:Vec2 = null;
    // The public view of `contacts`, made on first read.
    public var wrap_contacts:ContactList = null;
    // The continuous pass refreshed the arbiter: its next pre-step uses the continuous bias.
    public var continuous:Boolean = false;
    public var pre_dt:Number = -1;
    // The owners of the solved contacts.
    public var oc1:VPP_Contact = null;
    public var oc2:VPP_Contact = null;
    public var hpc2:Boolean = false;
    public var next:VPP_ColArbiter = null;

    public function VPP_ColArbiter() {
      super(VPP_Arbiter.COL);
      colarb = this;
      contacts = new VPP_Contact();
      innards = new VPP_IContact();
    }

    // The head of the free list, unlinked, or a new arbiter.
    public static function take():VPP_ColArbiter {
      var ret:VPP_ColArbiter = vpp_pool;
      if (ret == null) return new VPP_ColArbiter();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Every contact back to its pool, the user's coefficients forgotten, the arbiter on its free list.
    public function release():void {
      while (contacts.next != null) {
        var c:VPP_Contact = contacts.next;
        contacts.next = c.next;
        c._inuse = false;
        c.arbiter = null;
        c.next = VPP_Contact.vpp_pool;
        VPP_Contact.vpp_pool = c;
        var ic:VPP_IContact = innards.next;
        innards.next = ic.next;
        ic._inuse = false;
        ic.next = null;
      }
      contacts.length = innards.length = 0;
      newest = null;
      contacts.modified = contacts.pushmod = innards.modified = innards.pushmod = true;
      forgetUser();
      pre_dt = -1;
      next = vpp_pool;
      vpp_pool = this;
    }

    // A new arbiter whose first test failed goes back without what the user may have set.
    public function forgetUser():void {
      userdef_restitution = userdef_dyn_fric = userdef_stat_fric = userdef_rfric = false;
      __ref_edge1 = __ref_edge2 = null;
    }

    // The contact of a feature pair when it is the arbiter's first or second one, marked not fresh
    // and stamped with the arbiter's step, as claimContact would find it; else null. Small and free
    // of calls, so that a contact generator asks it first and walks the list through claimContact
    // only when it answers null (a polygon pair's two contacts are both found here). `newest` is
    // the list's first contact, so the common case, the feature pair of the step before, is a load
    // and a test of its key; feature keys are unique in the list.
    public function knownContact(hash:int):VPP_Contact {
      var c:VPP_Contact = newest;
      if (c == null) return null;
      if (c.hash != hash) {
        c = c.next;
        if (c == null || c.hash != hash) return null;
      }
      c.fresh = false;
      c.stamp = stamp;
      return c;
    }

    // The contact of a feature pair: the one the arbiter has, or a fresh one from the pool with no
    // impulse, at the front of both lists; stamped with the arbiter's step, as knownContact stamps it.
    public function claimContact(hash:int):VPP_Contact {
      for (var c:VPP_Contact = contacts.next; c != null; c = c.next) {
        if (c.hash == hash) {
          c.fresh = false;
          c.stamp = stamp;
          return c;
        }
      }
      c = VPP_Contact.take();
      c.inner.jtAcc = 0;
      c.inner.jnAcc = 0;
      c.hash = hash;
      c.fresh = true;
      c.arbiter = this;
      c.stamp = stamp;
      jrAcc = 0;
      contacts.add(c);
      newest = c;
      innards.add(c.inner);
      return c;
    }

    // The square root of a product of two coefficients, by one refined step of the fast reciprocal
    // root (within about 0.2 per cent); 0 for 0.
    public static function mixedRoot(p:Number):Number {
      return p == 0 ? 0 : 1 / VPP_FastSqrt.fastInvSqrt(p);
    }

    // The mean elasticity, clamped to [0, 1]; an infinite one decides, minus infinity first.
    public static function mixedElasticity(e1:Number, e2:Number):Number {
      var e:Number;
      if (e1 <= VPP_Const.NEGINF() || e2 <= VPP_Const.NEGINF()) {
        e = 0;
      } else if (e1 >= VPP_Const.POSINF() || e2 >= VPP_Const.POSINF()) {
        e = 1;
      } else {
        e = (e1 + e2) / 2;
      }
      return e < 0 ? 0 : e > 1 ? 1 : e;
    }

    // The shapes' materials into the coefficients the user has not set.
    public function validateCoefficients():void {
      if (!invalidated) return;
      invalidated = false;
      mixMaterials();
    }

    public function mixMaterials():void {
      if (!userdef_restitution) restitution = mixedElasticity(s1.material.elasticity, s2.material.elasticity);
      if (!userdef_dyn_fric) dyn_fric = mixedRoot(s1.material.dynamicFriction * s2.material.dynamicFriction);
      if (!userdef_stat_fric) stat_fric = mixedRoot(s1.material.staticFriction * s2.material.staticFriction);
      if (!userdef_rfric) rfric = mixedRoot(s1.material.rollingFriction * s2.material.rollingFriction);
    }

    // The contact walk: expired contacts leave both lists for the pool, the others are active when
    // this step's narrow phase made them; the first two active ones become `c1` and `c2` (a later
    // one replaces the second). With `prepare` each active contact's solver data are computed.
    // Answers whether no contact was active. The tuning constants are read once for the walk.
    private function walkContacts(prepare:Boolean, ratio:Number):Boolean {
      var delay:int = Config.arbiterExpirationDelay;
      var eps2:Number = Config.epsilon * Config.epsilon;
      var elastic:Number = Config.elasticThreshold;
      var thr:Number = Config.staticFrictionThreshold;
      var first:Boolean = true;
      var pre:VPP_Contact = null;
      var ipre:VPP_IContact = null;
      var c:VPP_Contact = contacts.next;
      var ic:VPP_IContact = innards.next;
      while (c != null) {
        if (c.stamp + delay < stamp) {
          var cn:VPP_Contact = c.next;
          var icn:VPP_IContact = ic.next;
          if (pre == null) {
            contacts.next = cn;
            newest = cn;
          } else {
            pre.next = cn;
          }
          if (ipre == null) innards.next = icn; else ipre.next = icn;
          c._inuse = ic._inuse = false;
          contacts.modified = contacts.pushmod = innards.modified = innards.pushmod = true;
          contacts.length--;
          innards.length--;
          ic.next = null;
          c.arbiter = null;
          c.next = VPP_Contact.vpp_pool;
          VPP_Contact.vpp_pool = c;
          c = cn;
          ic = icn;
          continue;
        }
        var was:Boolean = c.active;
        c.active = c.stamp == stamp;
        if (c.active) {
          if (first) {
            c1 = ic;
            oc1 = c;
            first = false;
          } else {
            hc2 = true;
            c2 = ic;
            oc2 = c;
          }
          if (prepare) prepareContact(c, ic, ratio, eps2, elastic, thr);
        }
        if (c.active != was) contacts.modified = true;
        pre = c;
        ipre = ic;
        c = c.next;
        ic = ic.next;
      }
      return first;
    }

    // eps2: the square of Config.epsilon; elastic: Config.elasticThreshold; thr:
    // Config.staticFrictionThreshold.
    private function prepareContact(c:VPP_Contact, ic:VPP_IContact, ratio:Number, eps2:Number, elastic:Number,
                                    thr:Number):void {
      var m:Number = b1.smass + b2.smass;
      ic.r2x = c.px - b2.posx;
      ic.r2y = c.py - b2.posy;
      ic.r1x = c.px - b1.posx;
      ic.r1y = c.py - b1.posy;
      var t2:Number = ic.r2x * nx + ic.r2y * ny;
      var t1:Number = ic.r1x * nx + ic.r1y * ny;
      var kt:Number = m + b2.sinertia * t2 * t2 + b1.sinertia * t1 * t1;
      ic.tMass = kt < eps2 ? 0 : 1 / kt;
      var n2:Number = ny * ic.r2x - nx * ic.r2y;
      var n1:Number = ny * ic.r1x - nx * ic.r1y;
      var kn:Number = m + b2.sinertia * n2 * n2 + b1.sinertia * n1 * n1;
      ic.nMass = kn < eps2 ? 0 : 1 / kn;
      var w1:Number = b1.angvel + b1.kinangvel;
      var w2:Number = b2.angvel + b2.kinangvel;
      var vx:Number = (b2.velx + b2.kinvelx - ic.r2y * w2) - (b1.velx + b1.kinvelx - ic.r1y * w1);
      var vy:Number = (b2.vely + b2.kinvely + ic.r2x * w2) - (b1.vely + b1.kinvely + ic.r1x * w1);
      c.elasticity = restitution;
      ic.bounce = (nx * vx + ny * vy) * restitution;
      if (ic.bounce > -elastic) ic.bounce = 0;
      var vt:Number = vy * nx - vx * ny;
      ic.friction = vt * vt > thr * thr ? dyn_fric : stat_fric;
      ic.jnAcc *= ratio;
      ic.jtAcc *= ratio;
    }

    // The choice after the walk: a position-only first contact gives way to the second, and a
    // position-only second one is not solved. Answers whether nothing is left to solve.
    private function chooseContacts(none:Boolean):Boolean {
      if (hc2) {
        hpc2 = true;
        if (oc1.posOnly) {
          var t:VPP_IContact = c1;
          c1 = c2;
          c2 = t;
          var o:VPP_Contact = oc1;
          oc1 = oc2;
          oc2 = o;
          hc2 = false;
        } else if (oc2.posOnly) {
          hc2 = false;
        }
        return oc1.posOnly;
      }
      hpc2 = false;
      return none;
    }

    // The pre-step of an arbiter whose interaction was ignored: its contacts are kept up to date only.
    public function refreshContacts():void {
      hc2 = false;
      if (chooseContacts(walkContacts(false, 1))) active = false;
    }

    // The pre-step of an active, accepted arbiter over a step of length dt.
    public function preStep(dt:Number):void {
      validateCoefficients();
      if (pre_dt == -1) pre_dt = dt;
      var ratio:Number = dt / pre_dt;
      pre_dt = dt;
      hc2 = false;
      var still:Boolean = b1.type != VPP_Flags.id_BodyType_DYNAMIC || b2.type != VPP_Flags.id_BodyType_DYNAMIC;
      if (continuous) {
        biasCoef = still ? Config.contactContinuousStaticBiasCoef : Config.contactContinuousBiasCoef;
      } else {
        biasCoef = still ? Config.contactStaticBiasCoef : Config.contactBiasCoef;
      }
      continuous = false;
      var skip:Boolean = chooseContacts(walkContacts(true, ratio));
      jrAcc *= ratio;
      if (!skip) prepareBlock();
      surfacex = -(b2.svelx + b1.svelx);
      surfacey = -(b2.svely + b1.svely);
      rMass = b1.sinertia + b2.sinertia;
      if (rMass != 0) rMass = 1 / rMass;
      if (skip) active = false;
    }

    // The normal and tangent arms of the first solved contact and its kinematic velocity offset.
    private function firstArms():void {
      rn1a = ny * c1.r1x - nx * c1.r1y;
      rt1a = c1.r1x * nx + c1.r1y * ny;
      rn1b = ny * c1.r2x - nx * c1.r2y;
      rt1b = c1.r2x * nx + c1.r2y * ny;
      k1x = (b2.kinvelx - c1.r2y * b2.kinangvel) - (b1.kinvelx - c1.r1y * b1.kinangvel);
      k1y = (b2.kinvely + c1.r2x * b2.kinangvel) - (b1.kinvely + c1.r1x * b1.kinangvel);
    }

    // The arms of the solved contacts and, for two, the block of their normal impulses; an
    // ill-conditioned block (nearly coincident contacts) is solved as the deeper contact alone, with
    // that contact's own arms.
    private function prepareBlock():void {
      firstArms();
      if (!hc2) return;
      rn2a = ny * c2.r1x - nx * c2.r1y;
      rt2a = c2.r1x * nx + c2.r1y * ny;
      rn2b = ny * c2.r2x - nx * c2.r2y;
      rt2b = c2.r2x * nx + c2.r2y * ny;
      k2x = (b2.kinvelx - c2.r2y * b2.kinangvel) - (b1.kinvelx - c2.r1y * b1.kinangvel);
      k2y = (b2.kinvely + c2.r2x * b2.kinangvel) - (b1.kinvely + c2.r1x * b1.kinangvel);
      var m:Number = b1.smass + b2.smass;
      kMassa = m + b1.sinertia * rn1a * rn1a + b2.sinertia * rn1b * rn1b;
      kMassb = m + b1.sinertia * rn1a * rn2a + b2.sinertia * rn1b * rn2b;
      kMassc = m + b1.sinertia * rn2a * rn2a + b2.sinertia * rn2b * rn2b;
      var det:Number = kMassa * kMassc - kMassb * kMassb;
      if (kMassa * kMassa + 2 * kMassb * kMassb + kMassc * kMassc < Config.illConditionedThreshold * det) {
        Ka = kMassa;
        Kb = kMassb;
        Kc = kMassc;
        if (det != det) {
          kMassa = kMassb = kMassc = 0;
        } else if (det == 0) {
          kMassa = kMassa != 0 ? 1 / kMassa : 0;
          kMassc = kMassc != 0 ? 1 / kMassc : 0;
          kMassb = 0;
        } else {
          var a:Number = kMassa;
          kMassa = kMassc / det;
          kMassb = -kMassb / det;
          kMassc = a / det;
        }
        return;
      }
      hc2 = false;
      if (oc2.dist < oc1.dist) {
        var t:VPP_IContact = c1;
        c1 = c2;
        c2 = t;
        firstArms();
      }
      oc2.active = false;
      contacts.modified = true;
    }
  }
}
