#!/usr/bin/python3
"""Writes small ONNX models with the speech model's inputs and outputs, for tests and benchmarks.

  make_speech_models.py OUT_DIR

echo_v11.onnx   input_ids int64 [1,n], style float [1,L], speed int32 [1]
                -> waveform float [n + 3]: the ids, style[0], L and speed, as floats;
                   duration int64 [2]: the shape of input_ids
echo_v10.onnx   tokens int64 [1,n], style float [1,L], speed float [1] -> audio, laid out as above
slow_v11.onnx   as echo_v11, but first runs a loop of `speed` small matrix products
burst_v11.onnx  as echo_v11's inputs -> waveform: a 600-sample tone burst per token
double_v11.onnx as echo_v11, but its waveform holds doubles
waveform_only_v11.onnx  as echo_v11, without the duration output
"""
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 13


def const(name, array):
    return helper.make_node("Constant", [], [name], value=numpy_helper.from_array(np.asarray(array), name + "_value"))


def interface(ids_name, speed_type, audio_name, with_duration):
    inputs = [
        helper.make_tensor_value_info(ids_name, TensorProto.INT64, [1, "n"]),
        helper.make_tensor_value_info("style", TensorProto.FLOAT, [1, "L"]),
        helper.make_tensor_value_info("speed", speed_type, [1]),
    ]
    outputs = [helper.make_tensor_value_info(audio_name, TensorProto.FLOAT, ["samples"])]
    if with_duration:
        outputs.append(helper.make_tensor_value_info("duration", TensorProto.INT64, [2]))
    return inputs, outputs


def echo_nodes(ids_name, audio_name, with_duration):
    nodes = [
        const("flat", np.array([-1], dtype=np.int64)),
        const("zero", np.array([0], dtype=np.int64)),
        const("one", np.array([1], dtype=np.int64)),
        helper.make_node("Reshape", [ids_name, "flat"], ["ids_flat"]),
        helper.make_node("Cast", ["ids_flat"], ["ids_float"], to=TensorProto.FLOAT),
        helper.make_node("Reshape", ["style", "flat"], ["style_flat"]),
        helper.make_node("Slice", ["style_flat", "zero", "one"], ["style_first"]),
        helper.make_node("Shape", ["style_flat"], ["style_length"]),
        helper.make_node("Cast", ["style_length"], ["style_length_float"], to=TensorProto.FLOAT),
        helper.make_node("Cast", ["speed"], ["speed_float"], to=TensorProto.FLOAT),
        helper.make_node("Concat", ["ids_float", "style_first", "style_length_float", "speed_float"], [audio_name], axis=0),
    ]
    if with_duration:
        nodes.append(helper.make_node("Shape", [ids_name], ["duration"]))
    return nodes


def save(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 7
    onnx.checker.check_model(model)
    onnx.save(model, path)


def echo_model(path, ids_name, speed_type, audio_name, with_duration):
    inputs, outputs = interface(ids_name, speed_type, audio_name, with_duration)
    save(helper.make_graph(echo_nodes(ids_name, audio_name, with_duration), "echo", inputs, outputs), path)


def slow_model(path):
    """`speed` iterations of a 64x64 product that depends on the previous one, then the echo."""
    size = 64
    body = helper.make_graph(
        [
            helper.make_node("Identity", ["cond_in"], ["cond_out"]),
            helper.make_node("MatMul", ["x_in", "w"], ["product"]),
            helper.make_node("Tanh", ["product"], ["x_out"]),
        ],
        "body",
        [
            helper.make_tensor_value_info("i", TensorProto.INT64, []),
            helper.make_tensor_value_info("cond_in", TensorProto.BOOL, []),
            helper.make_tensor_value_info("x_in", TensorProto.FLOAT, [size, size]),
        ],
        [
            helper.make_tensor_value_info("cond_out", TensorProto.BOOL, []),
            helper.make_tensor_value_info("x_out", TensorProto.FLOAT, [size, size]),
        ],
        [numpy_helper.from_array(np.full((size, size), 1.0 / size, dtype=np.float32), "w")],
    )
    inputs, outputs = interface("input_ids", TensorProto.INT32, "waveform", True)
    nodes = [
        const("true", np.array(True)),
        const("x0_shape", np.array([size, size], dtype=np.int64)),
        const("scalar", np.array([], dtype=np.int64)),
        helper.make_node("Cast", ["speed"], ["speed64"], to=TensorProto.INT64),
        helper.make_node("Reshape", ["speed64", "scalar"], ["trip_count"]),
        helper.make_node("ReduceSum", ["style"], ["style_sum"], keepdims=0),
        helper.make_node("Expand", ["style_sum", "x0_shape"], ["x0"]),
        helper.make_node("Loop", ["trip_count", "true", "x0"], ["x_final"], body=body),
        helper.make_node("ReduceSum", ["x_final"], ["loop_sum"], keepdims=0),
        const("zero_float", np.array(0.0, dtype=np.float32)),
        helper.make_node("Mul", ["loop_sum", "zero_float"], ["loop_zero"]),
    ]
    # The echo reads style through a dependency on the loop's result, so the loop always runs.
    echo = echo_nodes("input_ids", "waveform_echo", True)
    nodes += echo
    nodes += [helper.make_node("Add", ["waveform_echo", "loop_zero"], ["waveform"])]
    save(helper.make_graph(nodes, "slow", inputs, outputs), path)


def burst_model(path):
    samples = 600
    inputs, outputs = interface("input_ids", TensorProto.INT32, "waveform", True)
    phase = (np.arange(samples, dtype=np.float32) * 0.05).reshape(1, samples)
    nodes = [
        const("column", np.array([-1, 1], dtype=np.int64)),
        const("flat", np.array([-1], dtype=np.int64)),
        const("phase", phase),
        const("pitch", np.array(0.01, dtype=np.float32)),
        helper.make_node("Reshape", ["input_ids", "column"], ["ids_column"]),
        helper.make_node("Cast", ["ids_column"], ["ids_float"], to=TensorProto.FLOAT),
        helper.make_node("Mul", ["ids_float", "pitch"], ["scaled"]),
        helper.make_node("Add", ["scaled", "pitch"], ["rate"]),
        helper.make_node("Mul", ["rate", "phase"], ["angles"]),
        helper.make_node("Sin", ["angles"], ["tones"]),
        helper.make_node("Reshape", ["tones", "flat"], ["waveform"]),
        helper.make_node("Shape", ["input_ids"], ["duration"]),
    ]
    save(helper.make_graph(nodes, "burst", inputs, outputs), path)


def double_model(path):
    inputs, _ = interface("input_ids", TensorProto.INT32, "waveform", True)
    outputs = [
        helper.make_tensor_value_info("waveform", TensorProto.DOUBLE, ["samples"]),
        helper.make_tensor_value_info("duration", TensorProto.INT64, [2]),
    ]
    nodes = echo_nodes("input_ids", "waveform_float", True)
    nodes.append(helper.make_node("Cast", ["waveform_float"], ["waveform"], to=TensorProto.DOUBLE))
    save(helper.make_graph(nodes, "double", inputs, outputs), path)


def main():
    out = sys.argv[1]
    echo_model(out + "/echo_v11.onnx", "input_ids", TensorProto.INT32, "waveform", True)
    echo_model(out + "/echo_v10.onnx", "tokens", TensorProto.FLOAT, "audio", False)
    slow_model(out + "/slow_v11.onnx")
    burst_model(out + "/burst_v11.onnx")
    double_model(out + "/double_v11.onnx")
    echo_model(out + "/waveform_only_v11.onnx", "input_ids", TensorProto.INT32, "waveform", False)


if __name__ == "__main__":
    main()
