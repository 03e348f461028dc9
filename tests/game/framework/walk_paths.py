#!/usr/bin/env python3
# Runs the player's command and checks the random networks it traces against networkx: every route
# must be an A* route of networkx with Euclidean weights and heuristic (the excluded node removed,
# unless the start's only neighbour is that node), of the same length, and its whole-unit length the
# sum of the segments truncated; a query networkx finds no path for must have an empty route. Prints
# the run's other lines and one summary line.
import math, subprocess, sys
import networkx as nx

done = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
positions, graph = {}, None
routes = unreachable = 0
faults = []


def check(start, goal, excluded, route, length, exact):
    global routes, unreachable
    g = graph.copy()
    if excluded >= 0 and graph.degree(start) != 1 and excluded != start:
        g.remove_node(excluded)
    dist = lambda a, b: math.dist(positions[a], positions[b])
    try:
        best = nx.astar_path_length(g, start, goal, heuristic=dist) if start != goal else None
    except (nx.NetworkXNoPath, nx.NodeNotFound):
        best = None
    if best is None:
        unreachable += 1
        if route: faults.append(f"{start}->{goal} without {excluded}: route {route}, networkx none")
        return
    routes += 1
    forward = route[::-1]
    walked = sum(dist(a, b) for a, b in zip(forward, forward[1:]))
    whole = sum(int(dist(a, b)) for a, b in zip(forward, forward[1:]))
    edges_ok = all(g.has_edge(a, b) for a, b in zip(forward, forward[1:]))
    if not route or forward[0] != start or forward[-1] != goal or not edges_ok or abs(walked - best) > 1e-9 * best \
            or abs(exact - best) > 1e-9 * best or whole != length:
        faults.append(f"{start}->{goal} without {excluded}: route {route} length {length} {exact}, networkx {best}")


for line in done.stdout.splitlines():
    words = line.split()
    if words[:1] == ["net"]:
        positions, graph = {}, nx.Graph()
    elif words[:1] == ["node"]:
        n, x, y = int(words[1]), int(words[2]), int(words[3])
        positions[n] = (x, y)
        graph.add_node(n)
        for other in words[4:]:
            graph.add_edge(n, int(other))
    elif words[:1] == ["query"]:
        for a, b in graph.edges:
            graph[a][b]["weight"] = math.dist(positions[a], positions[b])
        cut = words.index("length")
        route = [int(w) for w in words[5:cut]]
        check(int(words[1]), int(words[2]), int(words[3]), route, int(words[cut + 1]), float(words[cut + 2]))
    else:
        print(line)
for fault in faults[:10]:
    print("differs:", fault)
print(f"networkx agrees on {routes} routes and {unreachable} queries without one" if not faults
      else f"{len(faults)} queries differ from networkx")
sys.exit(done.returncode)
