// The emptying of the engine's object pools, the free lists of released instances whose heads are
// class statics: every instance on a pool is unlinked from it and from the others, so that nothing
// of the pool holds it any more. Instances in use, and what a released instance holds itself, are
// not touched; the convex and ray pools of VPP_ConvexRayResult keep their contents. The pools are
// emptied in the order of the table: the public iterators (linked through `vpp_next`), the engine's
// records and nodes (through `next`), then the public geometry pools of VPP_PubPool (through each
// object's `vpp_pool`).
package vpp_vodi.util {
  import vodi.callbacks.CbTypeIterator;
  import vodi.callbacks.ListenerIterator;
  import vodi.constraint.ConstraintIterator;
  import vodi.dynamics.ArbiterIterator;
  import vodi.dynamics.ContactIterator;
  import vodi.dynamics.InteractionGroupIterator;
  import vodi.geom.ConvexResultIterator;
  import vodi.geom.GeomPolyIterator;
  import vodi.geom.RayResultIterator;
  import vodi.geom.Vec2Iterator;
  import vodi.phys.BodyIterator;
  import vodi.phys.CompoundIterator;
  import vodi.phys.InteractorIterator;
  import vodi.shape.EdgeIterator;
  import vodi.shape.ShapeIterator;

  import vpp_vodi.callbacks.VPP_Callback;
  import vpp_vodi.callbacks.VPP_CbSet;
  import vpp_vodi.callbacks.VPP_CbSetPair;
  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.dynamics.VPP_FluidArbiter;
  import vpp_vodi.dynamics.VPP_InteractionFilter;
  import vpp_vodi.dynamics.VPP_SensorArbiter;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_CutInt;
  import vpp_vodi.geom.VPP_CutVert;
  import vpp_vodi.geom.VPP_GeomVert;
  import vpp_vodi.geom.VPP_GeomVertexIterator;
  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.geom.VPP_PartitionPair;
  import vpp_vodi.geom.VPP_PartitionVertex;
  import vpp_vodi.geom.VPP_PartitionedPoly;
  import vpp_vodi.geom.VPP_SimpleEvent;
  import vpp_vodi.geom.VPP_SimpleSeg;
  import vpp_vodi.geom.VPP_SimpleVert;
  import vpp_vodi.geom.VPP_SimplifyP;
  import vpp_vodi.geom.VPP_SimplifyV;
  import vpp_vodi.geom.VPP_ToiEvent;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_FluidProperties;
  import vpp_vodi.phys.VPP_Material;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_AABBPair;
  import vpp_vodi.space.VPP_CallbackSet;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.space.VPP_Island;
  import vpp_vodi.space.VPP_SweepData;

  public class VPP_PoolReset {
    public static const ITERATORS:Array = [
      ConstraintIterator, InteractorIterator, BodyIterator, CompoundIterator, ListenerIterator, CbTypeIterator,
      ConvexResultIterator, GeomPolyIterator, Vec2Iterator, RayResultIterator, ShapeIterator, EdgeIterator,
      ContactIterator, ArbiterIterator, InteractionGroupIterator
    ];
    public static const RECORDS:Array = [
      VNPNode_VPP_CbType, VNPNode_VPP_CallbackSet, VPP_Material, VNPNode_VPP_Shape, VPP_FluidProperties,
      VNPNode_VPP_Body, VNPNode_VPP_Constraint, VNPNode_VPP_Compound, VPP_CbSetPair, VNPNode_VPP_InteractionListener,
      VNPNode_VPP_CbSet, VNPNode_VPP_Arbiter, VNPNode_VPP_Interactor, VNPNode_VPP_BodyListener, VPP_Set_VPP_Body,
      VNPNode_VPP_ConstraintListener, VPP_CbSet, VNPNode_VPP_CbSetPair, VPP_Callback, VPP_GeomVert,
      VPP_GeomVertexIterator, VPP_Set_VPP_CbSetPair, VPP_Mat23, VPP_CutVert, VPP_CutInt, VNPNode_VPP_CutInt,
      VNPNode_VPP_CutVert, VPP_Vec2, VNPNode_VPP_PartitionVertex, VPP_PartitionVertex, VPP_Set_VPP_PartitionVertex,
      VPP_PartitionedPoly, VNPNode_VPP_PartitionedPoly, VPP_SimplifyV, VPP_SimplifyP, VNPNode_VPP_SimplifyP,
      VNPNode_VPP_GeomVert, VPP_PartitionPair, VPP_Set_VPP_PartitionPair, VPP_AABB, VPP_ToiEvent,
      VPP_Set_VPP_SimpleVert, VPP_SimpleVert, VPP_SimpleSeg, VPP_Set_VPP_SimpleSeg, VPP_Set_VPP_SimpleEvent,
      VPP_SimpleEvent, Hashable2_Boolfalse, VNPNode_VPP_SimpleVert, VNPNode_VPP_SimpleEvent, VNPNode_VPP_AABBPair,
      VPP_Edge, VNPNode_VPP_Edge, VNPNode_VPP_Vec2, VPP_SweepData, VPP_AABBNode, VPP_AABBPair, VNPNode_VPP_Component,
      VPP_Island, VPP_Component, VPP_CallbackSet, VPP_Set_VPP_CbSet, VNPNode_VPP_AABBNode, VNPNode_VPP_FluidArbiter,
      VNPNode_VPP_SensorArbiter, VNPNode_VPP_Listener, VPP_Contact, VNPNode_VPP_ColArbiter,
      VNPNode_VPP_InteractionGroup, VNPNode_VPP_ToiEvent, VPP_InteractionFilter, VPP_SensorArbiter, VPP_FluidArbiter,
      VPP_ColArbiter, VNPNode_ConvexResult, VNPNode_VPP_GeomPoly, VNPNode_RayResult
    ];
    public static const PUBLIC_HEADS:Array = ["poolGeomPoly", "poolVec2", "poolVec3"];

    public function VPP_PoolReset() {}

    public static function emptyAll():void {
      var owner:Object;
      for each (owner in ITERATORS) empty(owner, "vpp_pool", "vpp_next");
      for each (owner in RECORDS) empty(owner, "vpp_pool", "next");
      for each (var head:String in PUBLIC_HEADS) empty(VPP_PubPool, head, "vpp_pool");
    }

    // Each link is cleared before the walk moves on, so a chain that loops back ends at the
    // instance it reaches again.
    private static function empty(owner:Object, head:String, link:String):void {
      while (owner[head] != null) {
        var top:Object = owner[head];
        var below:* = top[link];
        top[link] = null;
        owner[head] = below;
      }
    }
  }
}
