#!/usr/bin/env python3
"""A small agent learns drills of the football environment, and says how it goes.

    scripts/bootstrap --learning          # PyTorch from Debian (python3-torch)
    cmake --build build --target football_python
    PYTHONPATH=build/python /usr/bin/python3 scripts/train_example.py [--drill NAME ...] [--episodes N]

For each drill (by default DrillEmptyGoalClose, then DrillRunToScore) it first plays a random
agent and the game's own computer (football.computer_policy) for a while, for comparison, then
trains a small actor-critic network (two layers of 128) with proximal policy optimisation on the
"vector" observation and the "checkpoints" reward, printing as it learns: episodes played, CPU
minutes, the share of the last episodes that ended in a goal and the game seconds those goals
took. The agent may use every action
but "computer". Torch runs on one thread, so that the CPU minutes are those of one core.
"""
import argparse
import time

import numpy as np

import football

try:
    import torch
    from torch import nn
except ImportError:  # pragma: no cover - the example says what to install
    raise SystemExit("train_example: PyTorch is missing; scripts/bootstrap --learning installs Debian's "
                     "python3-torch")

ACTIONS = len(football.ACTIONS) - 1  # every action but "computer", the last


def features(obs, seconds):
    """The observation scaled to about -1..1: places by the pitch's half length and width,
    velocities by 10 m/s, the time left by the drill's length."""
    x = np.asarray(obs, dtype=np.float32).copy()
    x[0] /= 52.5
    x[1] /= 2.0
    x[2] /= 34.0
    x[3:6] /= 10.0
    x[11] /= seconds
    players = x[12:].reshape(22, 11)
    players[:, 1] /= 52.5
    players[:, 2] /= 34.0
    players[:, 5:7] /= 10.0
    return x


class ActorCritic(nn.Module):
    def __init__(self, inputs, actions, hidden=128):
        super().__init__()
        self.body = nn.Sequential(nn.Linear(inputs, hidden), nn.Tanh(), nn.Linear(hidden, hidden), nn.Tanh())
        self.policy = nn.Linear(hidden, actions)
        self.value = nn.Linear(hidden, 1)

    def forward(self, x):
        h = self.body(x)
        return self.policy(h), self.value(h).squeeze(-1)


def play(env, policy, episodes, seed):
    """Goal rate of `policy` (obs -> action) over `episodes` episodes, and the mean game seconds
    its goals took."""
    goals, seconds = 0, []
    for e in range(episodes):
        obs, _ = env.reset(seed=seed + e)
        while True:
            obs, _, terminated, truncated, info = env.step(policy(obs))
            if terminated or truncated:
                if info.get("outcome") == "goal":
                    goals += 1
                    seconds.append(info["game_seconds"])
                break
    return goals / episodes, float(np.mean(seconds)) if seconds else float("nan")


def said(rate):
    return f"{rate[0]:.2f} (goals after {rate[1]:.1f} s)"


def train(drill, episodes, seed, report_every, baseline_episodes):
    env = football.Env(drill, reward="checkpoints", seed=seed)
    obs, _ = env.reset()
    seconds = float(obs[11]) + 1.0 / 60.0
    rng = np.random.default_rng(seed)
    random_rate = play(env, lambda o: int(rng.integers(ACTIONS)), baseline_episodes, 10 ** 6)
    computer_rate = play(env, lambda o: football.COMPUTER, baseline_episodes, 10 ** 6)
    print(f"{drill}: goal rate over {baseline_episodes} episodes: random agent {said(random_rate)}, "
          f"the game's computer {said(computer_rate)}", flush=True)

    torch.manual_seed(seed)
    net = ActorCritic(football.VECTOR_SIZE, ACTIONS)
    optimiser = torch.optim.Adam(net.parameters(), lr=3e-4)
    gamma, lam, clip, epochs, batch, horizon = 0.99, 0.95, 0.2, 4, 256, 2048
    cpu_start = time.process_time()
    done_episodes, outcomes, goal_seconds = 0, [], []
    obs, _ = env.reset(seed=seed)
    x = features(obs, seconds)
    next_report = report_every
    while done_episodes < episodes:
        xs, acts, logps, rews, vals, dones = [], [], [], [], [], []
        for _ in range(horizon):
            with torch.no_grad():
                logits, value = net(torch.from_numpy(x))
                dist = torch.distributions.Categorical(logits=logits)
                a = dist.sample()
            obs, reward, terminated, truncated, info = env.step(int(a))
            xs.append(x)
            acts.append(int(a))
            logps.append(float(dist.log_prob(a)))
            rews.append(reward)
            vals.append(float(value))
            ended = terminated or truncated
            dones.append(terminated)
            if ended:
                outcomes.append(info.get("outcome") == "goal")
                goal_seconds.append(info["game_seconds"] if outcomes[-1] else np.nan)
                done_episodes += 1
                obs, _ = env.reset()
                # A cut-off episode's value goes on; a finished one's ends.
                if truncated:
                    dones[-1] = False
            x = features(obs, seconds)
            if done_episodes >= next_report:
                rate = np.mean(outcomes[-report_every:])
                recent = np.asarray(goal_seconds[-report_every:])
                mean = float(np.nanmean(recent)) if np.isfinite(recent).any() else float("nan")
                cpu_min = (time.process_time() - cpu_start) / 60.0
                print(f"{drill}: episodes {done_episodes:6d}  cpu_minutes {cpu_min:6.2f}  goal_rate {rate:.2f}  "
                      f"goal_after_s {mean:.1f}", flush=True)
                next_report += report_every
        with torch.no_grad():
            last = float(net(torch.from_numpy(x))[1])
        advantages = np.zeros(horizon, np.float32)
        gae = 0.0
        for t in reversed(range(horizon)):
            following = last if t == horizon - 1 else vals[t + 1]
            delta = rews[t] + gamma * following * (1.0 - dones[t]) - vals[t]
            gae = delta + gamma * lam * (1.0 - dones[t]) * gae
            advantages[t] = gae
        returns = torch.from_numpy(advantages + np.asarray(vals, np.float32))
        adv = torch.from_numpy((advantages - advantages.mean()) / (advantages.std() + 1e-8))
        states = torch.from_numpy(np.stack(xs))
        actions = torch.tensor(acts)
        old = torch.tensor(logps)
        for _ in range(epochs):
            for idx in torch.randperm(horizon).split(batch):
                logits, value = net(states[idx])
                dist = torch.distributions.Categorical(logits=logits)
                ratio = torch.exp(dist.log_prob(actions[idx]) - old[idx])
                surrogate = torch.min(ratio * adv[idx], torch.clamp(ratio, 1 - clip, 1 + clip) * adv[idx])
                loss = (-surrogate.mean() + 0.5 * ((value - returns[idx]) ** 2).mean()
                        - 0.01 * dist.entropy().mean())
                optimiser.zero_grad()
                loss.backward()
                nn.utils.clip_grad_norm_(net.parameters(), 0.5)
                optimiser.step()
    trained_rate = play(env, lambda o: int(torch.argmax(net(torch.from_numpy(features(o, seconds)))[0])),
                        baseline_episodes, 10 ** 6)
    cpu_min = (time.process_time() - cpu_start) / 60.0
    print(f"{drill}: after {done_episodes} episodes and {cpu_min:.2f} CPU minutes, the trained agent "
          f"(its likeliest action) scores in {said(trained_rate)} of {baseline_episodes} new episodes; "
          f"random {said(random_rate)}, computer {said(computer_rate)}", flush=True)
    env.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--drill", action="append", choices=[s for s in football.scenarios() if s.startswith("Drill")],
                        help="a drill to learn (again for more; default DrillEmptyGoalClose and DrillRunToScore)")
    parser.add_argument("--episodes", type=int, default=3000, help="training episodes a drill (default 3000)")
    parser.add_argument("--report-every", type=int, default=100, help="episodes between reports (default 100)")
    parser.add_argument("--baseline-episodes", type=int, default=100,
                        help="episodes the random agent, the computer and the trained agent play (default 100)")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    torch.set_num_threads(1)
    for drill in args.drill or ["DrillEmptyGoalClose", "DrillRunToScore"]:
        train(drill, args.episodes, args.seed, args.report_every, args.baseline_episodes)


if __name__ == "__main__":
    main()
